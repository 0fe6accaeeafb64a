/*
 * Keeps the actions of each node in an array of slots, with a hash index from node to slot, and
 * steps them once per update. Code run by a step may add or remove actions, targets and pauses, so
 * while updating_ is set a removal only nulls a list position or parks the freed slot, and an
 * added action is noted in fresh_. When the walk ends, update sweeps the nulls, lets the new
 * actions go and releases the parked slots.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

// The pointer reaches into entries_, so it holds only until entryFor appends a slot.
ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// paused counts only when the entry is created. A node paused beforehand stays paused when
// addAction passes false, and the new action waits for resumeTarget.
ActionManager::Entry& ActionManager::entryFor(Node* target, bool paused) {
    if (Entry* e = find(target)) return *e;
    size_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = entries_.size();
        entries_.emplace_back();   // may move the array: callers hold indices, not references
    }
    Entry& e = entries_[slot];
    e.target = target;
    e.paused = paused;
    e.dead = false;
    e.actions.clear();
    index_[target] = slot;
    return e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    entryFor(target, paused).actions.emplace_back(action);
    if (updating_) fresh_.emplace_back(action);
    action->startWithTarget(target);
}

// Everything that needs entry happens before stop, which may run code that grows entries_ and
// leaves the reference dangling. The local pointer keeps the action alive until stop returns.
void ActionManager::dropAction(Entry& entry, size_t index) {
    RefPtr<Action> a = std::move(entry.actions[index]);   // slot is now null
    dirty_.push_back(size_t(&entry - entries_.data()));
    if (!updating_) sweep();
    if (a && a->getTarget()) a->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = find(action->getTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i].get() == action) {
            dropAction(*e, i);
            break;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            dropAction(*e, i);
            break;
        }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // Stopping may release actions whose callbacks hold the last reference of
    // something; take them out of the entry first.
    std::vector<RefPtr<Action>> old;
    old.swap(e->actions);
    // Null positions can turn up here when this is called during a step, before the sweep.
    for (auto& a : old)
        if (a && a->getTarget()) a->stop();
}

void ActionManager::removeTarget(Node* target) {
    removeAllActionsFromTarget(target);
    // Looked up only now, as the stops above may have changed the index.
    auto it = index_.find(target);
    if (it == index_.end()) return;
    size_t slot = it->second;
    index_.erase(it);
    entries_[slot].dead = true;
    entries_[slot].target = nullptr;
    (updating_ ? slotsToFree_ : freeSlots_).push_back(slot);
}

void ActionManager::removeAllActions() {
    // Collected first, because the removals change entries_ while it would be walked.
    std::vector<Node*> targets;
    for (auto& e : entries_)
        if (!e.dead) targets.push_back(e.target);
    for (Node* t : targets) removeTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    // An action dropped during a step leaves a null until the sweep: three actions with one
    // dropped count as 2.
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (target) entryFor(target, true).paused = true;   // remembered for actions run later
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // A new target may still take a free slot below count; fresh_ then holds its actions back.
    const size_t count = entries_.size();   // entries made during the step wait for the next
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || entries_[i].paused || entries_[i].actions.empty()) continue;
        // Keeps the node alive if a callback releases its last other reference.
        RefPtr<Node> keep(entries_[i].target);
        for (size_t k = 0;; ++k) {
            // Look the entry up again each time: a callback may grow the array.
            Entry* e = &entries_[i];
            if (e->dead || e->paused || e->target != keep.get() || k >= e->actions.size()) break;
            RefPtr<Action> a = e->actions[k];
            if (!a || (!fresh_.empty() && std::find(fresh_.begin(), fresh_.end(), a) != fresh_.end())) continue;
            a->step(dt);
            e = &entries_[i];
            if (e->dead || e->paused || e->target != keep.get()) break;
            // The action may have been removed during its own step, so the position must still
            // hold it before it is dropped.
            if (a->isDone() && k < e->actions.size() && e->actions[k] == a) dropAction(*e, k);
        }
    }
    // Cleared before sweep, which does nothing while the flag is set.
    updating_ = false;
    fresh_.clear();
    sweep();
    freeSlots_.insert(freeSlots_.end(), slotsToFree_.begin(), slotsToFree_.end());
    slotsToFree_.clear();
}

void ActionManager::sweep() {
    if (updating_) return;
    for (size_t slot : dirty_) {
        if (slot >= entries_.size()) continue;
        auto& list = entries_[slot].actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    dirty_.clear();
}

}  // namespace engine
