// The layer above the level: clock, counters, hearts and gem marks, and the
// touch and key controls. The controls write DataStub's flags, which the hero
// reads each frame; jump, fire and the clock call the hero directly.
//
// The play scene keeps this layer fixed on screen, so its coordinates are the
// visible-area coordinates that touches arrive in. For the demo level 0 it
// stays empty and inert.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Events.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "play/HudControls.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Text;
}
}  // namespace engine

class HudLayer : public engine::Layer {
public:
    // levelNum is set before the layer is initialised; nullptr when it fails.
    static engine::RefPtr<HudLayer> create(int levelNum);

    // How the pause button makes its overlay; without one set (or after
    // setting an empty one) it is PauseLayer::create. An overlay that cannot
    // be made leaves play paused with nothing added.
    using PauseLayerFactory = std::function<engine::RefPtr<engine::Node>()>;
    static void setPauseLayerFactory(PauseLayerFactory factory);

    bool init() override;
    void onVisibleAreaChanged() override;

    // Once per frame while the level runs: clock, counters, hearts, held jump.
    void step();
    // A clock item: 50 more seconds.
    void addClock();
    // "gem1".."gem3": shows the mark and records the find; other names do nothing.
    void showGem(std::string name);

    // --- control actions. Each shows the pressed or normal picture of its
    // button whether or not the press had an effect.
    void pressLeft();
    void releaseLeft();
    void pressRight();
    void releaseRight();
    void pressJump();
    void releaseJump();
    void pressFire();
    void releaseFire();

    // What the pause picture does: play stops under the pause overlay. Play
    // that is not live (held by the tutorial or an overlay, a dying hero, a
    // won level) stays as it is. keepMusicPlace: the track waits where it is
    // (the window lost the focus) instead of starting over at resume.
    void openPause(bool keepMusicPlace = false);

    const HudControls& getControls() const { return controls; }

    // --- fields, in declaration order -------------------------------------
    int levelNum = 0;
    int jumpHoldFrames = 0;
    int clockFrames = 0;
    engine::ui::Text* timeTxt = nullptr;      // the scene graph owns every picture below
    engine::ui::Text* coinTxt = nullptr;
    engine::Sprite* clockBg = nullptr;
    engine::Label* countdownTxt = nullptr;
    engine::ui::Text* bulletTxt = nullptr;
    std::array<engine::Sprite*, 3> heartSps{};
    int shownBloodNum = 0;
    std::array<engine::Sprite*, 3> gemSps{};

private:
    // A control's two pictures at one place; only one is visible.
    struct Button {
        engine::Sprite* normal = nullptr;
        engine::Sprite* pressed = nullptr;
        void show(bool down) const;
        void moveTo(engine::Vec2f position) const;
    };

    void buildCorners();
    void buildClock();
    void findChildren();
    void buildButtons();
    Button makeButton(const std::string& normalFrame, const std::string& pressedFrame, engine::Vec2f position);
    void computeZones();
    void addListeners();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onKeyPressed(engine::KeyCode code);
    void onKeyReleased(engine::KeyCode code);
    // Presses reach the controls only while play is live; releases always do,
    // so nothing stays held.
    bool playIsLive() const;
    // A move key still down steers once play is live, also when it was
    // pressed while play was held (the tutorial, the pause menu, a revive).
    void takeHeldMoveKey();

    void tickClock();
    void showCountdown();
    void refreshCounters();
    void refreshHearts();
    void holdJump();
    void showTouchControlsForInput();

    engine::Node* topLeftNode = nullptr;
    engine::Node* topRightNode = nullptr;
    Button leftBtn, rightBtn, jumpBtn, fireBtn;
    HudControls controls;
    bool touchControlsShown = true;
    // The move key last pressed, while it is down.
    enum class MoveKey { None, Left, Right };
    MoveKey heldMoveKey = MoveKey::None;
};
