// Turns SDL input events into the engine's touches and keys: the mouse is
// touch 0, each finger on a touch screen gets the smallest free id from 1;
// locations go through the director's pixel -> world mapping. Game
// controllers (plugged in at any time) arrive as pad keys (KeyCode::PadA,
// ...), which stand for the controls whatever keys the player bound: d-pad
// and left stick move, A jumps (and presses on menus), B and X fire, Start
// and Back pause (Back goes back on menus). A pad SDL has no mapping for is
// named once on stderr and plays by its first stick and first four buttons
// (A, B, X, Start).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/Events.h"
#include "engine/Math.h"

union SDL_Event;

namespace engine {
class EventDispatcher;
}

namespace platform {

// One key or touch as handed to the game; touch locations in world (design) units.
struct InputRecord {
    enum class Kind { KeyPressed, KeyReleased, TouchBegan, TouchMoved, TouchEnded, TouchCancelled };
    Kind kind = Kind::KeyPressed;
    engine::KeyCode key = engine::KeyCode::None;
    int touchId = 0;
    engine::Vec2f world;
};

class SdlInput {
public:
    using PixelToWorld = std::function<engine::Vec2f(engine::Vec2f)>;
    // dispatcher and pixelToWorld are asked at each event, so a reset director is followed.
    SdlInput(std::function<engine::EventDispatcher*()> dispatcher, PixelToWorld pixelToWorld);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window size (what mouse events use) and frame size in pixels (what the
    // director maps); they differ on high-density screens.
    void setGeometry(int windowW, int windowH, int pixelW, int pixelH);

    // True when the event was input and has been handed on.
    bool handleEvent(const SDL_Event& event);
    // Ends every touch as cancelled and releases every held key (focus lost).
    void cancelAll();

    // SDL key code, modifier state and scancode -> engine key: every key SDL
    // can name has one; None for the rest.
    static engine::KeyCode keyCodeFor(int32_t sdlKey, uint16_t modifiers, int scancode = 0);

    // Game controllers: the ones already plugged in are opened here, later
    // ones when SDL reports them. Needs SDL's game-controller system.
    void openControllers();
    int openControllerCount() const { return int(controllers_.size()); }
    int openUnmappedPadCount() const { return int(joysticks_.size()); }
    // Adds the pad mappings of a file in SDL's gamecontrollerdb.txt format; a
    // missing file is none, one that cannot be read is one message naming it.
    // (SDL reads SDL_GAMECONTROLLERCONFIG itself.)
    static void loadControllerMappings(const std::string& file);
    static engine::KeyCode keyCodeForButton(int sdlButton);

    int activeTouches() const { return int(fingers_.size()) + (mouseDown_ ? 1 : 0); }

    // Hears every key and touch just before it is handed on (recording a run).
    void setObserver(std::function<void(const InputRecord&)> observer) { observer_ = std::move(observer); }

private:
    void sendKey(engine::EventDispatcher* d, engine::KeyCode k, bool pressed);
    void sendTouch(engine::EventDispatcher* d, InputRecord::Kind kind, int id, engine::Vec2f world);

    engine::Vec2f windowToWorld(float x, float y) const;
    engine::Vec2f fingerToWorld(float nx, float ny) const;
    int idForFinger(int64_t finger, bool create);
    void openController(int deviceIndex);
    void closeController(int32_t instanceId);
    // A key held by a controller's button or stick direction; source tells them apart.
    void holdKey(engine::EventDispatcher* d, int source, engine::KeyCode k, bool down);
    void moveStick(engine::EventDispatcher* d, int32_t instance, bool horizontal, int value);

    std::function<engine::EventDispatcher*()> dispatcher_;
    PixelToWorld pixelToWorld_;
    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    bool mouseDown_ = false;
    engine::Vec2f mouseWorld_;
    std::map<int64_t, int> fingers_;          // SDL finger id -> touch id
    std::map<int, engine::Vec2f> fingerWorld_; // last location per touch id
    std::map<int, engine::KeyCode> heldKeys_;  // SDL scancode (or a controller source, below 0) -> key sent on press
    std::map<int32_t, void*> controllers_;     // instance id -> SDL_GameController
    std::map<int32_t, void*> joysticks_;       // instance id -> SDL_Joystick without a mapping
    std::set<std::string> unmappedReported_;   // GUIDs of the pads named without a mapping
    std::function<void(const InputRecord&)> observer_;
};

}  // namespace platform
