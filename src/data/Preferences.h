// The player's own choices on this machine: music and effect volume, full
// screen, and the keys of each control. Kept under "preferences" in
// "settings.json" in the writable folder, beside the machine's settings,
// which saving leaves as they are.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Events.h"

struct Preferences {
    // The controls a key can be bound to, in the order the settings list them.
    enum class Action { Left, Right, Jump, Fire, Pause };
    static constexpr int kActionCount = 5;
    static const char* actionName(Action a);   // "left", "right", "jump", "fire", "pause"

    int musicVolume = 100;    // 0..100
    int effectVolume = 100;   // 0..100
    bool fullscreen = false;
    std::array<std::vector<engine::KeyCode>, kActionCount> keys;

    Preferences();   // the defaults: the keys of the HUD's table, Up for jump, Escape and Pause for pause

    // The action a key stands for; false when it is bound to none.
    bool actionFor(engine::KeyCode key, Action& out) const;
    // Binds key alone to the action (a letter in both cases), taking it from
    // any other action that had it.
    void bind(Action action, engine::KeyCode key);
    // "space", "a / A", ... for the settings screen.
    std::string keysText(Action action) const;

    // The preferences of this run, read on first use from the writable folder.
    static Preferences& get();
    // Writes them into settings.json; false (with a message) when it cannot.
    bool save() const;
    // Reads the "preferences" object of a settings text; missing, damaged or
    // out-of-range entries keep their defaults.
    static Preferences fromJson(const std::string& settingsText);
    // Tests: use these from now on (saving still writes the file), or forget
    // them so the next get() reads the file again.
    static void set(const Preferences& prefs);
    static void reset();
};
