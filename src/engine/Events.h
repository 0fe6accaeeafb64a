// Input and custom events: touches one at a time, keys, named custom events.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Node;

// One finger (or the mouse). Locations are in world (design) coordinates.
class Touch : public Ref {
public:
    int getId() const { return id_; }
    Vec2f getLocation() const { return location_; }
    Vec2f getPreviousLocation() const { return previous_; }
    Vec2f getStartLocation() const { return start_; }
    Vec2f getDelta() const { return location_ - previous_; }
    // Engine use: the dispatcher keeps these up to date.
    void setTouchInfo(int id, Vec2f location, bool isStart);

private:
    int id_ = 0;
    Vec2f location_, previous_, start_;
};

enum class KeyCode {
    None, Left, Right, Up, Down, Space, Shift, Escape, Enter, Backspace,
    PageUp, PageDown, Tab, Pause,   // Pause: the pause key, or a gamepad's Start
    // Letters: upper and lower case are different keys.
    A = 100, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LowerA = 200, LowerB, LowerC, LowerD, LowerE, LowerF, LowerG, LowerH, LowerI, LowerJ, LowerK,
    LowerL, LowerM, LowerN, LowerO, LowerP, LowerQ, LowerR, LowerS, LowerT, LowerU, LowerV, LowerW,
    LowerX, LowerY, LowerZ,
};
// "left", "a", "A", ... <-> KeyCode; None for an unknown name.
KeyCode keyCodeFromName(const std::string& name);
std::string keyCodeName(KeyCode code);

class EventCustom {
public:
    EventCustom(std::string name, void* userData) : name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

class EventListener : public Ref {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // Engine use.
    Node* sceneGraphNode = nullptr;   // null for fixed-priority listeners
    int fixedPriority = 0;
    bool paused = false;
    bool registered = false;

private:
    bool enabled_ = true;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    // Return true to claim the touch: then moved/ended/cancelled come here.
    std::function<bool(Touch*, void*)> onTouchBegan;
    std::function<void(Touch*, void*)> onTouchMoved;
    std::function<void(Touch*, void*)> onTouchEnded;
    std::function<void(Touch*, void*)> onTouchCancelled;
    // A claimed touch is not offered to listeners behind this one.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();
    std::function<void(KeyCode, void*)> onKeyPressed;
    std::function<void(KeyCode, void*)> onKeyReleased;
    // A swallowing listener keeps key presses from the listeners behind it
    // (a dialog on top owns the keys); releases still reach everyone, so no
    // key stays held below.
    void setSwallowKeys(bool on) { swallow_ = on; }
    bool isSwallowKeys() const { return swallow_; }

private:
    bool swallow_ = false;
};

class EventListenerCustom : public EventListener {
public:
    static RefPtr<EventListenerCustom> create(const std::string& eventName,
                                              std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return eventName_; }
    std::function<void(EventCustom*)> callback;

private:
    std::string eventName_;
};

}  // namespace engine
