// Runs the actions of every node, one step a frame, in the order the nodes
// first ran an action. A node is kept alive while its actions step.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts action on target. A target paused (or not yet running) holds it
    // until resumed; an action added during a step first steps on the next one.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    // Stops every action of target; a pause stays.
    void removeAllActionsFromTarget(Node* target);
    // The same, and forgets the pause: the target is going away.
    void removeTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    // Entries live by value in slots, so the per-frame walk reads one array.
    // A slot freed by a removed target is reused by the next new one.
    struct Entry {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;   // null slots are swept after the step
        bool paused = false;
        bool dead = true;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    Entry& entryFor(Node* target, bool paused);
    void dropAction(Entry& entry, size_t index);
    void sweep();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> index_;
    std::vector<size_t> freeSlots_;
    std::vector<size_t> slotsToFree_;   // freed during a step, reusable after it
    std::vector<RefPtr<Action>> fresh_;  // added during the step: they start on the next
    std::vector<size_t> dirty_;          // entries with null action slots
    bool updating_ = false;
};

}  // namespace engine
