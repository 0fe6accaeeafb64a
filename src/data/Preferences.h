// The player's own choices on this machine: music and effect volume, full
// screen, pause on focus loss, and the keys of each control. Kept under "preferences" in
// "settings.json" in the writable folder, beside the machine's settings,
// which saving leaves as they are.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/Events.h"

struct Preferences {
    // The controls a key can be bound to, in the order the settings list them.
    enum class Action { Left, Right, Jump, Fire, Pause };
    static constexpr int kActionCount = 5;
    static const char* actionName(Action a);   // "left", "right", "jump", "fire", "pause"

    int musicVolume = 100;    // 0..100
    int effectVolume = 100;   // 0..100
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;   // a window that loses the focus opens the pause menu
    std::array<std::vector<engine::KeyCode>, kActionCount> keys;

    Preferences();   // the defaults: the keys of the HUD's table, Up for jump, Pause for pause

    // The action a key stands for: the player's bindings, then what no
    // binding changes: Escape pauses, and a pad's buttons are their controls
    // (d-pad and stick move, up and A jump, B and X fire, Start and Back pause).
    // False when the key stands for none.
    bool actionFor(engine::KeyCode key, Action& out) const;
    // Keys the game keeps for itself, which no binding takes: Escape (back,
    // and pause in play) and F11 (full screen).
    static bool isKeptKey(engine::KeyCode key);
    // A keyboard key the game does not keep.
    static bool canBind(engine::KeyCode key);
    // The one rule of binding, for the settings screen and settings.json
    // alike: key (a letter in both cases) joins the action's keys and leaves
    // any other action's. False, changing nothing, for a key that cannot be bound.
    bool addKey(Action action, engine::KeyCode key);
    // The settings screen: key alone becomes the action's key (addKey on an
    // emptied list); false, changing nothing, for a key that cannot be bound.
    bool bind(Action action, engine::KeyCode key);
    // "space / up / j", ... for the settings screen; a letter shows once, and
    // pause begins with escape, which always pauses.
    std::string keysText(Action action) const;

    // The preferences of this run, read with the settings (see Settings::get).
    static Preferences& get();
    // Writes them into settings.json; false (with a message) when it cannot.
    bool save() const;
    // Reads the "preferences" object of a settings document; missing, damaged
    // or out-of-range entries keep their defaults. The keys go through
    // addKey: a key stands for one action, the first that names it, and an
    // action left with none of its own keeps the defaults no other took.
    static Preferences fromJson(const rapidjson::Value& settings);
    // The same from a settings text (read as the settings reader reads it).
    static Preferences fromJson(const std::string& settingsText);
    // Tests: use these from now on (saving still writes the file), or forget
    // them so the next get() reads the file again.
    static void set(const Preferences& prefs);
    static void reset();
};
