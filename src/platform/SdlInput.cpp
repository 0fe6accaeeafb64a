/*
 * Turns SDL events into engine key and touch calls. handleEvent asks for the current dispatcher,
 * updates the record of what is held (mouse, fingers, keys), and only then lets sendTouch or
 * sendKey tell the observer and the dispatcher. Keyboard keys and controller input share one map
 * of held sources, so a release sends the key that was stored at the press. Mouse and finger
 * positions become frame pixels from the sizes given to setGeometry, then world units through the
 * mapping passed in. cancelAll empties the whole record at once and reports everything in it as
 * ended.
 */
#include "platform/SdlInput.h"

#include <SDL.h>

#include "engine/EventDispatcher.h"

namespace platform {

using engine::KeyCode;
using engine::Vec2f;

namespace {

// Held controller keys share heldKeys_ with the keyboard's scancodes, under
// negative numbers: one slot per button, then four for the stick's directions.
constexpr int kStickSlot = SDL_CONTROLLER_BUTTON_MAX;
// Slots per controller, and so the stride between the source numbers of two controllers.
constexpr int kSlots = kStickSlot + 4;

// The leading -1 keeps slot 0 of instance 0 below zero, clear of scancodes, which start at 0.
// Instance 0 uses -1 down to -kSlots, and instance 1 starts at -1 - kSlots, so their ranges do not
// meet.
int controllerSource(int32_t instance, int slot) { return -1 - (int(instance & 0xffff) * kSlots + slot); }

}  // namespace

SdlInput::SdlInput(std::function<engine::EventDispatcher*()> dispatcher, PixelToWorld pixelToWorld)
    : dispatcher_(std::move(dispatcher)), pixelToWorld_(std::move(pixelToWorld)) {}

// closeController erases the entry it closes, which is what brings this loop to its end.
SdlInput::~SdlInput() {
    while (!controllers_.empty()) closeController(controllers_.begin()->first);
}

// Sizes are raised to at least 1 because windowToWorld divides by the window size; a window
// reported as 0 wide would otherwise divide by zero.
void SdlInput::setGeometry(int windowW, int windowH, int pixelW, int pixelH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    pixelW_ = std::max(1, pixelW);
    pixelH_ = std::max(1, pixelH);
}

// Mouse positions come in window units, so they are scaled to frame pixels first. In a window 800
// wide with a frame of 1600 pixels, x = 400 becomes pixel 800.
Vec2f SdlInput::windowToWorld(float x, float y) const {
    return pixelToWorld_(Vec2f(x * float(pixelW_) / float(windowW_), y * float(pixelH_) / float(windowH_)));
}

// SDL gives finger positions as fractions of the window, normally 0 to 1, so the frame size alone
// scales them: 0.5 on a 1600 pixel frame is pixel 800.
Vec2f SdlInput::fingerToWorld(float nx, float ny) const {
    return pixelToWorld_(Vec2f(nx * float(pixelW_), ny * float(pixelH_)));
}

// Returns the touch id a finger already has; for an unknown finger it hands out a new one, or -1
// when create is false. Ids start at 1 because 0 is the mouse.
int SdlInput::idForFinger(int64_t finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    // The map is ordered by SDL's finger id, not by touch id, so each time the candidate is taken
    // the scan starts over with the next one. With ids 2 and 1 in map order, 1 is taken, then 2 is
    // taken, and 3 passes a full scan.
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [f, used] : fingers_)
            if (used == id) { taken = true; ++id; break; }
    }
    fingers_[finger] = id;
    return id;
}

KeyCode SdlInput::keyCodeForButton(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::Down;
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::Shift;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::Pause;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Escape;
    default: return KeyCode::None;
    }
}

void SdlInput::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

// Takes a device index, which can shift as pads come and go; the map is keyed by the instance id,
// which stays with the pad while it is connected.
void SdlInput::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad may be announced after openControllers has already opened it. SDL counts opens, and
    // closeController closes once, so a second open would leave the pad open.
    if (controllers_.count(id)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_[id] = c;
}

void SdlInput::closeController(int32_t instanceId) {
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    controllers_.erase(it);
}

// Acts only on a change: pressing a held source or releasing one that is not held does nothing.
// Callers can therefore repeat the current state freely, as the stick handling does on every
// motion event.
void SdlInput::holdKey(engine::EventDispatcher* d, int source, KeyCode k, bool down) {
    auto it = heldKeys_.find(source);
    if (down == (it != heldKeys_.end())) return;
    if (down) {
        heldKeys_[source] = k;
    } else {
        // On release the stored key replaces the caller's, so the caller may pass None.
        k = it->second;
        heldKeys_.erase(it);
    }
    sendKey(d, k, down);
}

KeyCode SdlInput::keyCodeFor(int32_t sdlKey, uint16_t modifiers) {
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
        // Shift and caps lock cancel each other: either alone gives a capital, both together a
        // small letter.
        bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
        int base = upper ? int(KeyCode::A) : int(KeyCode::LowerA);
        // Relies on the engine's letter codes running in alphabetical order without gaps, as SDL's
        // do: C with shift held is KeyCode::A + 2.
        return KeyCode(base + (sdlKey - SDLK_a));
    }
    switch (sdlKey) {
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::Shift;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;   // the platform's back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_PAUSE: return KeyCode::Pause;
    default: return KeyCode::None;
    }
}

void SdlInput::sendKey(engine::EventDispatcher* d, KeyCode k, bool pressed) {
    if (observer_) observer_({pressed ? InputRecord::Kind::KeyPressed : InputRecord::Kind::KeyReleased, k, 0, {}});
    if (pressed)
        d->handleKeyPressed(k);
    else
        d->handleKeyReleased(k);
}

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

bool SdlInput::handleEvent(const SDL_Event& e) {
    engine::EventDispatcher* d = dispatcher_();
    if (!d) return false;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; the finger events carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) return false;
        mouseDown_ = true;
        mouseWorld_ = windowToWorld(float(e.button.x), float(e.button.y));
        sendTouch(d, InputRecord::Kind::TouchBegan, 0, mouseWorld_);
        return true;
    case SDL_MOUSEMOTION:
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
        // A second down for a finger already tracked is refused, so one touch cannot begin twice.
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
        Vec2f at = fingerToWorld(e.tfinger.x, e.tfinger.y);
        // The finger is forgotten before the game hears of the end, so its id is already free
        // during that call; the location was saved in a local first.
        fingers_.erase(e.tfinger.fingerId);
        fingerWorld_.erase(id);
        sendTouch(d, InputRecord::Kind::TouchEnded, id, at);
        return true;
    }
    case SDL_KEYDOWN: {
        if (e.key.repeat) return true;   // the game wants one press per press
        KeyCode k = keyCodeFor(e.key.keysym.sym, e.key.keysym.mod);
        // Held keys are found by scancode, the physical key, because the key code sent can differ
        // between press and release.
        if (k == KeyCode::None || heldKeys_.count(e.key.keysym.scancode)) return false;
        heldKeys_[e.key.keysym.scancode] = k;
        sendKey(d, k, true);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For this event SDL's which is a device index; in the removal event below it is an
        // instance id.
        openController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        // What the pad held is let go with it.
        for (int slot = 0; slot < kSlots; ++slot) holdKey(d, controllerSource(e.cdevice.which, slot), KeyCode::None, false);
        closeController(e.cdevice.which);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const KeyCode k = keyCodeForButton(e.cbutton.button);
        if (k == KeyCode::None) return false;
        holdKey(d, controllerSource(e.cbutton.which, e.cbutton.button), k, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // The left stick is a d-pad: past half way a direction is held, back
        // under a third it is let go, so a stick resting near the edge does not chatter.
        const bool horizontal = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        if (!horizontal && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
        // Each axis owns two neighbouring slots: left and right at offsets 0 and 1, up and down at
        // 2 and 3.
        const int slot = kStickSlot + (horizontal ? 0 : 2);
        const int v = e.caxis.value;
        const KeyCode negative = horizontal ? KeyCode::Left : KeyCode::Up;   // SDL's y grows downward
        const KeyCode positive = horizontal ? KeyCode::Right : KeyCode::Down;
        const int press = 16384, letGo = 10923;
        const int negativeSource = controllerSource(e.caxis.which, slot);
        const int positiveSource = controllerSource(e.caxis.which, slot + 1);
        // Releases come before presses, so a stick thrown from right to left in one event lets
        // Right go before Left is pressed. Moving right, 12000 does not press yet, 20000 presses
        // Right, falling back to 12000 keeps it, and 10000 releases it.
        if (v > -letGo) holdKey(d, negativeSource, negative, false);
        if (v < letGo) holdKey(d, positiveSource, positive, false);
        if (v < -press) holdKey(d, negativeSource, negative, true);
        if (v > press) holdKey(d, positiveSource, positive, true);
        return true;
    }
    case SDL_KEYUP: {
        // Release what was pressed, even if shift changed in between.
        auto it = heldKeys_.find(e.key.keysym.scancode);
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
    // Works from copies and clears the members first, so calls made by the game's handlers find
    // nothing held. The record is emptied even when there is no dispatcher to tell, and a real
    // release arriving later is ignored as unknown.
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
    for (auto& [sc, k] : keys) sendKey(d, k, false);
}

}  // namespace platform
