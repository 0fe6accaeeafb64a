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
    PageUp, PageDown, Tab, Pause,
    // Letters: upper and lower case are different keys.
    A = 100, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LowerA = 200, LowerB, LowerC, LowerD, LowerE, LowerF, LowerG, LowerH, LowerI, LowerJ, LowerK,
    LowerL, LowerM, LowerN, LowerO, LowerP, LowerQ, LowerR, LowerS, LowerT, LowerU, LowerV, LowerW,
    LowerX, LowerY, LowerZ,
    // The digits of the main row, F1 to F24, the keypad.
    Digit0 = 300, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1 = 320, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
    Keypad0 = 350, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEquals,
    // Modifiers (either side), editing and lock keys, punctuation.
    Ctrl = 400, Alt, Super, Menu, Insert, Delete, Home, End, CapsLock, NumLock, ScrollLock, PrintScreen,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Grave, Comma, Period,
    Slash, NonUsBackslash,
    // A gamepad's d-pad (or stick) and buttons: they stand for the controls
    // themselves, whatever keys the player has bound.
    PadLeft = 500, PadRight, PadUp, PadDown, PadA, PadB, PadX, PadStart, PadBack,
    // Any other key of a keyboard, by its USB usage number (SDL's scancode):
    // OtherKey + n for n in 1..kOtherKeyCount-1.
    OtherKey = 1000,
};
constexpr int kOtherKeyCount = 512;
// "left", "a", "A", "f5", "pad-a", "key129", ... <-> KeyCode; None for an unknown name.
KeyCode keyCodeFromName(const std::string& name);
std::string keyCodeName(KeyCode code);
// What a key does on a menu: a pad's d-pad is the arrows, A and Start are
// Enter, Back is Escape; every other key is itself.
KeyCode menuKeyFor(KeyCode code);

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
