// Delivers touches, keys and custom events to listeners.
//
// Order of listeners: fixed priority below zero (lowest first), then the ones
// tied to nodes (front-most node first, i.e. reverse drawing order, the
// notification node in front of the scene), then fixed priority zero and
// above. A listener tied to a node hears events only while that node is
// running and not paused; it goes away when the node is cleaned up.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Events.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom listener at fixed priority 1; the dispatcher keeps it until removed.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input from the platform, locations in world (design) coordinates.
    void handleTouchBegan(int id, Vec2f world);
    void handleTouchMoved(int id, Vec2f world);
    void handleTouchEnded(int id, Vec2f world);
    void handleTouchCancelled(int id, Vec2f world);
    // Ends every touch that is down (e.g. when the application goes to the background).
    void cancelAllTouches();
    void handleKeyPressed(KeyCode code);
    void handleKeyReleased(KeyCode code);

    // What the player used last: the screens show touch controls or a
    // keyboard focus to match.
    enum class InputKind { None, Touch, Keys };
    InputKind getLastInputKind() const { return lastInput_; }
    void setLastInputKind(InputKind kind) { lastInput_ = kind; }

    // While off, new touches and keys are dropped (the director turns input off
    // during a scene fade); touches already claimed still end normally.
    void setInputEnabled(bool on) { inputEnabled_ = on; }
    bool isInputEnabled() const { return inputEnabled_; }

    // Number of registered listeners, for tests and diagnostics.
    size_t getListenerCount() const { return listeners_.size(); }

private:
    void addListener(EventListener* listener);
    bool isActive(const EventListener* listener) const;
    // Listeners of type T in dispatch order.
    template <class T>
    std::vector<RefPtr<T>> ordered() const;
    void assignDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) const;
    void endTouch(int id, Vec2f world, bool cancelled);

    std::vector<RefPtr<EventListener>> listeners_;   // in order of registration
    std::map<int, RefPtr<Touch>> touches_;
    std::map<int, std::vector<RefPtr<EventListenerTouchOneByOne>>> claims_;
    bool inputEnabled_ = true;
    InputKind lastInput_ = InputKind::None;
};

}  // namespace engine
