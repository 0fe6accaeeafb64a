/*
 * Translates SDL mouse, finger, keyboard and pad events into touches and key presses for an
 * engine::EventDispatcher. Events enter through handleEvent, which asks for the current
 * dispatcher, updates the record of what is down and ends in sendTouch or sendKey; both tell the
 * observer before the dispatcher. Keyboard keys and pad controls share heldKeys_, so a release
 * sends the same key as its press, and cancelAll can let go of whatever is still down. Locations
 * are scaled by the sizes from setGeometry, so that has to run before they mean anything. Pad
 * mappings belong before openControllers, because a pad's mapping is looked up when it is opened.
 */
#include "platform/SdlInput.h"

#include <SDL.h>

#include <filesystem>

#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace platform {

using engine::KeyCode;
using engine::kOtherKeyCount;
using engine::Vec2f;

namespace {

// Held controller keys share heldKeys_ with the keyboard's scancodes, under
// negative numbers: one slot per button, then four for the stick's directions.
constexpr int kStickSlot = SDL_CONTROLLER_BUTTON_MAX;
// Also the stride between two pads in controllerSource, and the number of slots handleEvent
// releases when a pad is unplugged. A new kind of held control needs its slots counted here, or
// its numbers run into the next pad's.
constexpr int kSlots = kStickSlot + 4;

// The mask keeps the instance part from being negative, so the result is at most -1 and cannot
// meet a scancode, which starts at 0. Instance 0 with slot 0 gives -1, slot 1 gives -2, and
// instance 1 with slot 0 gives -1 - kSlots.
int controllerSource(int32_t instance, int slot) { return -1 - (int(instance & 0xffff) * kSlots + slot); }

}  // namespace

SdlInput::SdlInput(std::function<engine::EventDispatcher*()> dispatcher, PixelToWorld pixelToWorld)
    : dispatcher_(std::move(dispatcher)), pixelToWorld_(std::move(pixelToWorld)) {}

// closeController erases the entry it closes, so each pass shortens the map and the loops end. The
// id is passed by value and outlives the erased entry.
SdlInput::~SdlInput() {
    while (!controllers_.empty()) closeController(controllers_.begin()->first);
    while (!joysticks_.empty()) closeController(joysticks_.begin()->first);
}

// Sizes are raised to at least 1 because windowToWorld divides by the window size; a minimised
// window reported as 0 x 0 would otherwise divide by zero.
void SdlInput::setGeometry(int windowW, int windowH, int pixelW, int pixelH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    pixelW_ = std::max(1, pixelW);
    pixelH_ = std::max(1, pixelH);
}

// Scales window units to frame pixels before the world mapping. With an 800 x 600 window and a
// 1600 x 1200 frame, a click at (400, 300) becomes pixel (800, 600).
Vec2f SdlInput::windowToWorld(float x, float y) const {
    return pixelToWorld_(Vec2f(x * float(pixelW_) / float(windowW_), y * float(pixelH_) / float(windowH_)));
}

// SDL gives finger locations as fractions of the window, 0 to 1, so the window size plays no part:
// (0.5, 0.25) on a 1600 x 1200 frame is pixel (800, 300).
Vec2f SdlInput::fingerToWorld(float nx, float ny) const {
    return pixelToWorld_(Vec2f(nx * float(pixelW_), ny * float(pixelH_)));
}

// Returns the finger's touch id, or -1 for an unknown finger when create is false. Ids start at 1
// because 0 is the mouse, so a result below 0 always means "not down".
int SdlInput::idForFinger(int64_t finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    // The map is ordered by SDL finger id, not by touch id, so the scan starts over after each
    // clash. With touch ids stored in the order 2, 1, the first scan passes 2, meets 1 and moves
    // on to 2; only a second scan sees that 2 is used too, and the new finger gets 3.
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [f, used] : fingers_)
            if (used == id) { taken = true; ++id; break; }
    }
    fingers_[finger] = id;
    return id;
}

// Buttons without a case, such as the shoulder buttons, give None, and handleEvent then reports
// the event as not used.
KeyCode SdlInput::keyCodeForButton(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadB;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadX;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::PadBack;
    default: return KeyCode::None;
    }
}

void SdlInput::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

// Takes a device index, which shifts as pads come and go, and files the pad under its instance id,
// which stays the same while it is plugged in. A pad lands in controllers_ or joysticks_, not
// both, and handleEvent relies on that to tell mapped pads from unmapped ones.
void SdlInput::openController(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL announces a mapped pad with both a joystick and a controller event, and openControllers
    // may already have opened it; opening it again would raise SDL's reference count with only one
    // close to match.
    if (controllers_.count(id) || joysticks_.count(id)) return;
    if (SDL_IsGameController(deviceIndex)) {
        if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_[id] = c;
        return;
    }
    SDL_Joystick* j = SDL_JoystickOpen(deviceIndex);
    if (!j) return;
    joysticks_[id] = j;
    // 32 hexadecimal digits and the terminating zero.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(j), guid, sizeof guid);
    // The pad is already open and stored here, so returning skips only the message. The GUID
    // stands for the model rather than the single pad, so plugging in a second one of the same
    // kind, or the same one again, stays quiet.
    if (!unmappedReported_.insert(guid).second) return;
    const char* name = SDL_JoystickName(j);
    engine::logMessage(
        engine::LogLevel::Warning,
        "the pad \"%s\" (%s) has no controller mapping: its first stick moves and buttons 1-4 "
        "jump, fire, fire and pause; a mapping in SDL_GAMECONTROLLERCONFIG or in gamecontrollerdb.txt in "
        "the data folder gives it all its buttons",
        name ? name : "?", guid);
}

// An id found in neither map is ignored. Keys the pad still holds are not released here:
// handleEvent does that before calling, while the sources can still be matched to the pad.
void SdlInput::closeController(int32_t instanceId) {
    if (auto it = controllers_.find(instanceId); it != controllers_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        controllers_.erase(it);
    }
    if (auto it = joysticks_.find(instanceId); it != joysticks_.end()) {
        SDL_JoystickClose(static_cast<SDL_Joystick*>(it->second));
        joysticks_.erase(it);
    }
}

// Run this before openControllers: a pad opened without a mapping stays in joysticks_ and is read
// by its raw buttons until it is plugged in again.
void SdlInput::loadControllerMappings(const std::string& file) {
    constexpr std::uintmax_t kMaxBytes = 16u << 20;   // SDL's own list is under 1 MiB
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The size is checked before SDL reads the file. ec is tested first since a failed file_size
    // returns the largest uintmax_t, which would otherwise be reported as a file that is too
    // large.
    if (ec || size > kMaxBytes) {
        engine::logMessage(engine::LogLevel::Warning, "the pad mappings %s are not read: %s", file.c_str(),
                           ec ? ec.message().c_str() : "larger than 16 MiB");
        return;
    }
    if (SDL_GameControllerAddMappingsFromFile(file.c_str()) < 0)
        engine::logMessage(engine::LogLevel::Warning, "the pad mappings %s are not read: %s", file.c_str(),
                           SDL_GetError());
}

// Only changes pass: a press from a source already held, or a release from one that is not, sends
// nothing. moveStick depends on this, as it repeats its requests at every axis event.
void SdlInput::holdKey(engine::EventDispatcher* d, int source, KeyCode k, bool down) {
    auto it = heldKeys_.find(source);
    if (down == (it != heldKeys_.end())) return;
    if (down) {
        heldKeys_[source] = k;
    } else {
        // The key stored at the press wins over the argument, so a caller that knows only the
        // source can release it; unplugging a pad passes KeyCode::None.
        k = it->second;
        heldKeys_.erase(it);
    }
    sendKey(d, k, down);
}

namespace {

// The keys the engine names, by SDL key code (what the key types in the
// player's layout) and by scancode (where it sits, for a layout whose key
// types something else).
struct KeyRow {
    // Compared first, so a key goes by what it types wherever it sits.
    SDL_Keycode sym;
    // Compared only after no row's sym matched and the key does not sit in a letter's place.
    SDL_Scancode scancode;
    KeyCode code;
};

// Searched from the top, first match wins, so a sym or scancode should appear in one row only.
// Several rows may share a code: both shift keys give Shift, which makes them one key to the game.
// Letters are left out because keyCodeFor works them out from the modifiers.
constexpr KeyRow kKeyRows[] = {
    {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::Left},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KeyCode::Right},
    {SDLK_UP, SDL_SCANCODE_UP, KeyCode::Up},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, KeyCode::Down},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::Shift},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KeyCode::Shift},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KeyCode::Escape},   // the platform's back key
    {SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Enter},
    {SDLK_RETURN2, SDL_SCANCODE_RETURN2, KeyCode::Enter},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::Enter},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDLK_TAB, SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDLK_PAUSE, SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDLK_0, SDL_SCANCODE_0, KeyCode::Digit0},
    {SDLK_1, SDL_SCANCODE_1, KeyCode::Digit1},
    {SDLK_2, SDL_SCANCODE_2, KeyCode::Digit2},
    {SDLK_3, SDL_SCANCODE_3, KeyCode::Digit3},
    {SDLK_4, SDL_SCANCODE_4, KeyCode::Digit4},
    {SDLK_5, SDL_SCANCODE_5, KeyCode::Digit5},
    {SDLK_6, SDL_SCANCODE_6, KeyCode::Digit6},
    {SDLK_7, SDL_SCANCODE_7, KeyCode::Digit7},
    {SDLK_8, SDL_SCANCODE_8, KeyCode::Digit8},
    {SDLK_9, SDL_SCANCODE_9, KeyCode::Digit9},
    {SDLK_F1, SDL_SCANCODE_F1, KeyCode::F1},
    {SDLK_F2, SDL_SCANCODE_F2, KeyCode::F2},
    {SDLK_F3, SDL_SCANCODE_F3, KeyCode::F3},
    {SDLK_F4, SDL_SCANCODE_F4, KeyCode::F4},
    {SDLK_F5, SDL_SCANCODE_F5, KeyCode::F5},
    {SDLK_F6, SDL_SCANCODE_F6, KeyCode::F6},
    {SDLK_F7, SDL_SCANCODE_F7, KeyCode::F7},
    {SDLK_F8, SDL_SCANCODE_F8, KeyCode::F8},
    {SDLK_F9, SDL_SCANCODE_F9, KeyCode::F9},
    {SDLK_F10, SDL_SCANCODE_F10, KeyCode::F10},
    {SDLK_F11, SDL_SCANCODE_F11, KeyCode::F11},
    {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
    {SDLK_F13, SDL_SCANCODE_F13, KeyCode::F13},
    {SDLK_F14, SDL_SCANCODE_F14, KeyCode::F14},
    {SDLK_F15, SDL_SCANCODE_F15, KeyCode::F15},
    {SDLK_F16, SDL_SCANCODE_F16, KeyCode::F16},
    {SDLK_F17, SDL_SCANCODE_F17, KeyCode::F17},
    {SDLK_F18, SDL_SCANCODE_F18, KeyCode::F18},
    {SDLK_F19, SDL_SCANCODE_F19, KeyCode::F19},
    {SDLK_F20, SDL_SCANCODE_F20, KeyCode::F20},
    {SDLK_F21, SDL_SCANCODE_F21, KeyCode::F21},
    {SDLK_F22, SDL_SCANCODE_F22, KeyCode::F22},
    {SDLK_F23, SDL_SCANCODE_F23, KeyCode::F23},
    {SDLK_F24, SDL_SCANCODE_F24, KeyCode::F24},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, SDL_SCANCODE_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, SDL_SCANCODE_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, KeyCode::Keypad9},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KeyCode::Ctrl},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::Ctrl},
    {SDLK_LALT, SDL_SCANCODE_LALT, KeyCode::Alt},
    {SDLK_RALT, SDL_SCANCODE_RALT, KeyCode::Alt},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, KeyCode::Super},
    {SDLK_RGUI, SDL_SCANCODE_RGUI, KeyCode::Super},
    {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, KeyCode::Menu},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDLK_HOME, SDL_SCANCODE_HOME, KeyCode::Home},
    {SDLK_END, SDL_SCANCODE_END, KeyCode::End},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock},
    {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KeyCode::PrintScreen},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KeyCode::Apostrophe},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KeyCode::Grave},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, KeyCode::NonUsBackslash},
};

// Shift and Caps Lock cancel each other: either one alone gives the upper-case key, both together
// the lower-case one. index counts from 0 for A, so 2 with shift held gives KeyCode::A + 2; this
// needs both letter ranges in KeyCode to run without gaps.
KeyCode letter(int index, uint16_t modifiers) {
    const bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
    return KeyCode((upper ? int(KeyCode::A) : int(KeyCode::LowerA)) + index);
}

}  // namespace

// The stick is a d-pad: past half way a direction is held, back under a
// third it is let go, so a stick resting near the edge does not chatter.
void SdlInput::moveStick(engine::EventDispatcher* d, int32_t instance, bool horizontal, int value) {
    // Each axis owns two neighbouring slots, negative direction first: kStickSlot and the next for
    // left and right, the two after for up and down.
    const int slot = kStickSlot + (horizontal ? 0 : 2);
    const KeyCode negative = horizontal ? KeyCode::PadLeft : KeyCode::PadUp;   // SDL's y grows downward
    const KeyCode positive = horizontal ? KeyCode::PadRight : KeyCode::PadDown;
    // Half and a third of the axis range of 32768. Between the two nothing changes: a stick at
    // 12000 stays pressed if it came from 20000 and stays released if it came from 0.
    const int press = 16384, letGo = 10923;
    const int negativeSource = controllerSource(instance, slot);
    const int positiveSource = controllerSource(instance, slot + 1);
    // Releases come before presses, so a stick thrown from one side to the other lets go of the
    // old direction first. At -20000 the positive direction is released and then the negative one
    // pressed; at 0 both are released.
    if (value > -letGo) holdKey(d, negativeSource, negative, false);
    if (value < letGo) holdKey(d, positiveSource, positive, false);
    if (value < -press) holdKey(d, negativeSource, negative, true);
    if (value > press) holdKey(d, positiveSource, positive, true);
}

// Tries what the key types before where it sits. A key typing 'a' is the letter A even in the
// place of Q, while one typing '&' in the place of 1 matches no sym and becomes Digit1 by its
// scancode. With the default scancode of 0 only the first two steps can match.
KeyCode SdlInput::keyCodeFor(int32_t sdlKey, uint16_t modifiers, int scancode) {
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return letter(sdlKey - SDLK_a, modifiers);
    for (const KeyRow& row : kKeyRows)
        if (row.sym == sdlKey) return row.code;
    // A key that types something else in this layout (a letter of another
    // alphabet, an accented digit) is the key at its place.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return letter(scancode - SDL_SCANCODE_A, modifiers);
    // Runs after the search by sym has failed for the whole table; testing both fields in one loop
    // would let an early row's place beat a later row's sym.
    for (const KeyRow& row : kKeyRows)
        if (row.scancode == scancode) return row.code;
    // Any other key SDL can name is a key of its own.
    if (scancode > SDL_SCANCODE_UNKNOWN && scancode < kOtherKeyCount && *SDL_GetScancodeName(SDL_Scancode(scancode)))
        return KeyCode(int(KeyCode::OtherKey) + scancode);
    return KeyCode::None;
}

// d must not be null; handleEvent and cancelAll check it before any key is sent.
void SdlInput::sendKey(engine::EventDispatcher* d, KeyCode k, bool pressed) {
    if (observer_) observer_({pressed ? InputRecord::Kind::KeyPressed : InputRecord::Kind::KeyReleased, k, 0, {}});
    if (pressed)
        d->handleKeyPressed(k);
    else
        d->handleKeyReleased(k);
}

// Expects a touch kind. The observer gets the same id and world location as the dispatcher, so
// what it records can be compared or replayed without the window's geometry.
void SdlInput::sendTouch(engine::EventDispatcher* d, InputRecord::Kind kind, int id, Vec2f world) {
    if (observer_) observer_({kind, KeyCode::None, id, world});
    switch (kind) {
    case InputRecord::Kind::TouchBegan: d->handleTouchBegan(id, world); break;
    case InputRecord::Kind::TouchMoved: d->handleTouchMoved(id, world); break;
    case InputRecord::Kind::TouchEnded: d->handleTouchEnded(id, world); break;
    case InputRecord::Kind::TouchCancelled: d->handleTouchCancelled(id, world); break;
    default: break;
    }
}

// State is updated before the game is told, so a handler that calls back into cancelAll finds it
// already in step with the event.
bool SdlInput::handleEvent(const SDL_Event& e) {
    engine::EventDispatcher* d = dispatcher_();
    // Without a dispatcher the event is dropped before any state changes, so no touch or key
    // counts as down that the game never heard of.
    if (!d) return false;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; the finger events carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) return false;
        mouseDown_ = true;
        // Kept because cancelAll has no event to take a location from.
        mouseWorld_ = windowToWorld(float(e.button.x), float(e.button.y));
        sendTouch(d, InputRecord::Kind::TouchBegan, 0, mouseWorld_);
        return true;
    case SDL_MOUSEMOTION:
        // Movement with the button up is no touch, so hovering is not handed on.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
        mouseWorld_ = windowToWorld(float(e.motion.x), float(e.motion.y));
        sendTouch(d, InputRecord::Kind::TouchMoved, 0, mouseWorld_);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
        mouseDown_ = false;
        mouseWorld_ = windowToWorld(float(e.button.x), float(e.button.y));
        sendTouch(d, InputRecord::Kind::TouchEnded, 0, mouseWorld_);
        return true;
    case SDL_FINGERDOWN: {
        // A second down for a finger that is already known is ignored; the game gets one begin for
        // each touch.
        if (idForFinger(e.tfinger.fingerId, false) >= 0) return false;
        int id = idForFinger(e.tfinger.fingerId, true);
        fingerWorld_[id] = fingerToWorld(e.tfinger.x, e.tfinger.y);
        sendTouch(d, InputRecord::Kind::TouchBegan, id, fingerWorld_[id]);
        return true;
    }
    case SDL_FINGERMOTION: {
        int id = idForFinger(e.tfinger.fingerId, false);
        if (id < 0) return false;
        fingerWorld_[id] = fingerToWorld(e.tfinger.x, e.tfinger.y);
        sendTouch(d, InputRecord::Kind::TouchMoved, id, fingerWorld_[id]);
        return true;
    }
    case SDL_FINGERUP: {
        int id = idForFinger(e.tfinger.fingerId, false);
        if (id < 0) return false;
        // Worked out first, then the finger is forgotten before the game hears of it, so its id is
        // free again and a cancelAll from the handler cannot end the same touch twice.
        Vec2f at = fingerToWorld(e.tfinger.x, e.tfinger.y);
        fingers_.erase(e.tfinger.fingerId);
        fingerWorld_.erase(id);
        sendTouch(d, InputRecord::Kind::TouchEnded, id, at);
        return true;
    }
    case SDL_KEYDOWN: {
        if (e.key.repeat) return true;   // the game wants one press per press
        KeyCode k = keyCodeFor(e.key.keysym.sym, e.key.keysym.mod, e.key.keysym.scancode);
        // Held keys are filed by scancode rather than by key code, because the key code can change
        // with the modifiers while the key is down.
        if (k == KeyCode::None || heldKeys_.count(e.key.keysym.scancode)) return false;
        heldKeys_[e.key.keysym.scancode] = k;
        sendKey(d, k, true);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For the added events which is a device index; for the removed ones it is an instance id.
        openController(e.cdevice.which);
        return true;
    case SDL_JOYDEVICEADDED:
        openController(e.jdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED: {
        // What the pad held is let go with it (both events name the instance).
        const SDL_JoystickID id = e.type == SDL_JOYDEVICEREMOVED ? e.jdevice.which : e.cdevice.which;
        // A mapped pad sends both removal events. The first closes it and the second finds it in
        // neither map.
        if (!controllers_.count(id) && !joysticks_.count(id)) return false;
        // Goes through every slot, held or not; holdKey skips the idle ones and finds the key for
        // the others. Without this a direction held while the cable is pulled would stay down.
        for (int slot = 0; slot < kSlots; ++slot) holdKey(d, controllerSource(id, slot), KeyCode::None, false);
        closeController(id);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const KeyCode k = keyCodeForButton(e.cbutton.button);
        if (k == KeyCode::None) return false;
        holdKey(d, controllerSource(e.cbutton.which, e.cbutton.button), k, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
        moveStick(d, e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX, e.caxis.value);
        return true;
    // A pad without a mapping: its first four buttons stand for A, B, X and
    // Start, its first stick (axes 0 and 1) for the left stick.
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        static const KeyCode kButtons[] = {KeyCode::PadA, KeyCode::PadB, KeyCode::PadX, KeyCode::PadStart};
        // SDL sends raw joystick events for mapped pads too; looking in joysticks_ drops those, or
        // each button would count twice. The limit of 4 keeps the index inside kButtons.
        if (!joysticks_.count(e.jbutton.which) || e.jbutton.button >= 4) return false;
        holdKey(d, controllerSource(e.jbutton.which, e.jbutton.button), kButtons[e.jbutton.button],
                e.type == SDL_JOYBUTTONDOWN);
        return true;
    }
    case SDL_JOYAXISMOTION:
        if (!joysticks_.count(e.jaxis.which) || e.jaxis.axis > 1) return false;
        moveStick(d, e.jaxis.which, e.jaxis.axis == 0, e.jaxis.value);
        return true;
    case SDL_KEYUP: {
        // Release what was pressed, even if shift changed in between.
        auto it = heldKeys_.find(e.key.keysym.scancode);
        // The entry may be gone because cancelAll released the key earlier; its late release is
        // then ignored, and the game does not get a second one.
        if (it == heldKeys_.end()) return false;
        KeyCode k = it->second;
        heldKeys_.erase(it);
        sendKey(d, k, false);
        return true;
    }
    default:
        return false;
    }
}

void SdlInput::cancelAll() {
    engine::EventDispatcher* d = dispatcher_();
    // Works from copies with the members already cleared, so handlers called below see nothing
    // held and may safely start new touches. The state is cleared even when there is no dispatcher
    // to tell.
    auto fingers = fingerWorld_;
    auto keys = heldKeys_;
    bool mouse = mouseDown_;
    fingers_.clear();
    fingerWorld_.clear();
    heldKeys_.clear();
    mouseDown_ = false;
    if (!d) return;
    if (mouse) sendTouch(d, InputRecord::Kind::TouchCancelled, 0, mouseWorld_);
    for (auto& [id, at] : fingers) sendTouch(d, InputRecord::Kind::TouchCancelled, id, at);
    // Runs in ascending order of source, so pad keys, being negative, are released before keyboard
    // keys.
    for (auto& [sc, k] : keys) sendKey(d, k, false);
}

}  // namespace platform
