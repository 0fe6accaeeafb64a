// The settings over the title or the pause menu: music and effect volume
// (0-100, beside the on/off switches, which stay as they are), full screen,
// pause when the window loses focus, the keys of each control, and a reset of the progress after a yes. Every
// change is applied at once and kept in settings.json (Preferences).
#pragma once

#include <array>
#include <string>

#include "data/Preferences.h"
#include "data/TraceNamed.h"
#include "data/TransLayer.h"

namespace engine {
class Label;
namespace ui {
class Button;
class FocusRing;
}  // namespace ui
}  // namespace engine

class SettingsLayer : public TransLayer, public TraceNamed {
public:
    static engine::RefPtr<SettingsLayer> create();
    bool init() override;
    void update(float dt) override;
    const char* traceName() const override { return "SettingsLayer"; }
    bool isTraceOverlay() const override { return true; }

    // A "Settings" button on screen (pinned to the visible area at anchor +
    // offset) that opens the settings over screen; null when it cannot be made.
    static engine::ui::Button* addOpener(engine::Node* screen, engine::Vec2f anchor, engine::Vec2f offset);

    // The player's volumes on the sound device (0 while --mute / --no-music).
    static void applyVolumes();
    // However the window goes to or from full screen (F11, Alt+Enter, the
    // settings), the next start opens the same way.
    static void keepFullscreenChoice();
    // For the command line: silence music, or everything, for this run.
    static void setRunSilence(bool music, bool everything);

    // --- children, for tests ---------------------------------------------
    engine::ui::Button* musicDown = nullptr;
    engine::ui::Button* musicUp = nullptr;
    engine::ui::Button* effectDown = nullptr;
    engine::ui::Button* effectUp = nullptr;
    engine::ui::Button* fullscreenBtn = nullptr;
    engine::ui::Button* focusPauseBtn = nullptr;
    std::array<engine::ui::Button*, Preferences::kActionCount> keyBtns{};
    engine::ui::Button* resetBtn = nullptr;
    engine::ui::Button* doneBtn = nullptr;
    engine::Label* musicValue = nullptr;
    engine::Label* effectValue = nullptr;
    engine::ui::FocusRing* focus = nullptr;

private:
    engine::Node* buildPanel();
    engine::ui::Button* addButton(engine::Node* parent, const std::string& title, engine::Vec2f at, float scale);
    engine::Label* addLabel(engine::Node* parent, const std::string& text, engine::Vec2f at, float size);
    void changeVolume(int& volume, int step);
    void toggleFullscreen();
    void rebind(Preferences::Action action);
    void askToReset();
    void refresh();
    void changed();
    static std::string fullscreenCaption();

    engine::Node* panel_ = nullptr;
    int listening_ = -1;   // the action waiting for its key, or -1
};
