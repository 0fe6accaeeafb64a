/*
 * Builds the play screen's fixed pictures, turns touches and keys into hero commands, and redraws
 * the clock, counters and hearts from DataStub. Touch and key handlers meet in the same press and
 * release methods, which switch the button pictures and write the held flags that DataStub shares
 * with the rest of the game. The play scene calls step once per frame until the level is
 * finishing; it advances the clock, refreshes the figures and times a held jump. New presses need
 * live play, while releases go through at any time. Level 0 only resets DataStub and gets neither
 * pictures nor listeners.
 */
#include "play/HudLayer.h"

#include <cmath>

#include "actors/Player.h"
#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/PatchToString.h"
#include "data/Preferences.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutChild.h"
#include "engine/media/Label.h"
#include "engine/ui/Text.h"
#include "play/GameScene.h"
#include "play/PauseLayer.h"
#include "world/LevelLists.h"

using namespace engine;

namespace {

const char* const kTopLeftFile = "node/TopLeftHudNode.csb";
const char* const kTopRightFile = "node/TopRightHudNode.csb";
const char* const kClockBgFile = "css_pics/clock_bg.png";
const int kPauseLayerZ = 100000;

// A function-local static is built at its first use, so a factory can be set before main without
// depending on link order. While it is empty, openPause makes a plain PauseLayer.
HudLayer::PauseLayerFactory& pauseLayerFactory() {
    static HudLayer::PauseLayerFactory factory;
    return factory;
}

// The counters show three digits with leading zeros: 7 -> "007".
std::string threeDigits(int n) { return patch::to_string(n + 1000).substr(1); }

}  // namespace

// levelNum must be set before init runs, because init branches on it. The result is null if the
// base layer cannot be initialised.
RefPtr<HudLayer> HudLayer::create(int levelNum) {
    RefPtr<HudLayer> layer = makeRef<HudLayer>();
    layer->levelNum = levelNum;
    if (!layer->init()) return nullptr;
    return layer;
}

void HudLayer::setPauseLayerFactory(PauseLayerFactory factory) { pauseLayerFactory() = std::move(factory); }

// The clock, held flags and pause flag live in DataStub, outside this layer, so they are reset
// before the level 0 return; otherwise a key held as the last scene ended would still count as
// held here.
bool HudLayer::init() {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    data->timeLeft = GameTuning::get().levelTime;
    data->leftHeld = false;
    data->rightHeld = false;
    data->jumpHeld = false;
    data->paused = false;
    if (levelNum == 0) return true;   // the demo behind the title: nothing to show or steer

    // The order matters: findChildren searches the corner nodes, and computeZones measures the
    // button pictures and the pause picture.
    buildCorners();
    buildClock();
    findChildren();
    data->initBloodNum();
    // Starting from the present count keeps the first refreshHearts from taking the lives already
    // owned for a gain and blinking the hearts.
    shownBloodNum = data->bloodNum;
    for (size_t i = 0; i < gemSps.size(); ++i)
        if (gemSps[i]) gemSps[i]->setVisible(data->levelGemFound[i]);
    buildButtons();
    computeZones();
    addListeners();
    return true;
}

// --- building --------------------------------------------------------------

void HudLayer::buildCorners() {
    DataStub* data = DataStub::getInstance();
    RefPtr<Node> left = data->cssCreateNode(kTopLeftFile);
    RefPtr<Node> right = data->cssCreateNode(kTopRightFile);
    if (left) {
        // The argument is a share of the visible area: (0, 1) is its top-left corner, (1, 1) the
        // top-right, and (0.5, 0.5) in buildClock its centre.
        left->pinToVisibleArea(Vec2f(0, 1));
        addChild(left.get(), 1);
        // The child list keeps the node alive after the local RefPtr ends, so this bare pointer is
        // good only while the node stays a child.
        topLeftNode = left.get();
    }
    if (right) {
        right->pinToVisibleArea(Vec2f(1, 1));
        addChild(right.get(), 1);
        topRightNode = right.get();
    }
}

// Both parts start hidden and are shown by showCountdown in the last ticks. Either may be missing
// without stopping the other. The "5" is a first text that showCountdown replaces before the
// figure is seen.
void HudLayer::buildClock() {
    if (RefPtr<Sprite> bg = Sprite::create(kClockBgFile)) {
        bg->setOpacity(122);
        bg->setScale(2.5f);
        bg->pinToVisibleArea(Vec2f(0.5f, 0.5f));
        bg->setVisible(false);
        addChild(bg.get(), 1);
        clockBg = bg.get();
    } else {
        engine::logMessage(engine::LogLevel::Warning, "%s could not be read; the countdown shows without its backdrop",
                           kClockBgFile);
    }
    if (RefPtr<Label> figure = Label::createWithTTF("5", kGameFontFile, 200)) {
        figure->setOpacity(122);
        figure->enableOutline(Color4B{0, 0, 0, 255}, 4);
        figure->pinToVisibleArea(Vec2f(0.5f, 0.5f));
        figure->setVisible(false);
        addChild(figure.get());
        countdownTxt = figure.get();
    }
}

// Layout names count from 1 and the arrays from 0, so "heart1Sp" lands in heartSps[0] and "gem3Sp"
// in gemSps[2].
void HudLayer::findChildren() {
    coinTxt = layoutChildAs<ui::Text>(topLeftNode, kTopLeftFile, "coinTxt");
    for (size_t i = 0; i < heartSps.size(); ++i)
        heartSps[i] = layoutChildAs<Sprite>(topLeftNode, kTopLeftFile, "heart" + patch::to_string(i + 1) + "Sp");
    timeTxt = layoutChildAs<ui::Text>(topRightNode, kTopRightFile, "timeTxt");
    bulletTxt = layoutChildAs<ui::Text>(topRightNode, kTopRightFile, "bulletTxt");
    for (size_t i = 0; i < gemSps.size(); ++i)
        gemSps[i] = layoutChildAs<Sprite>(topRightNode, kTopRightFile, "gem" + patch::to_string(i + 1) + "Sp");
}

HudLayer::Button HudLayer::makeButton(const std::string& normalFrame, const std::string& pressedFrame,
                                      Vec2f position) {
    Button button;
    // The loop runs over addresses because the end of its body compares the pointer to tell the
    // normal picture from the pressed one.
    for (const std::string* frame : {&normalFrame, &pressedFrame}) {
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(*frame);
        if (!sprite) {
            // An empty sprite keeps the control's place, so the zones stay where they belong.
            engine::logMessage(engine::LogLevel::Warning, "sprite frame %s is not loaded; the control shows no picture",
                               frame->c_str());
            sprite = Sprite::create();
        }
        sprite->setPosition(position);
        addChild(sprite.get(), 1);
        (frame == &normalFrame ? button.normal : button.pressed) = sprite.get();
    }
    button.pressed->setVisible(false);
    return button;
}

// The right, jump and fire centres are also published in DataStub; the left one is not.
// onVisibleAreaChanged repeats the same assignments and has to be kept in step with this.
void HudLayer::buildButtons() {
    DataStub* data = DataStub::getInstance();
    data->rightBtnPos = HudControls::rightButtonPosition();
    data->jumpBtnPos = HudControls::jumpButtonPosition();
    data->fireBtnPos = HudControls::fireButtonPosition();
    rightBtn = makeButton("button/right.png", "button/right_pressed.png", data->rightBtnPos);
    leftBtn = makeButton("button/left.png", "button/left_pressed.png", HudControls::leftButtonPosition());
    jumpBtn = makeButton("button/jump.png", "button/jump_pressed.png", data->jumpBtnPos);
    fireBtn = makeButton("button/fire.png", "button/fire_pressed.png", data->fireBtnPos);
}

// A resized window: the buttons keep their corners and the zones follow them.
void HudLayer::onVisibleAreaChanged() {
    // Level 0 has no buttons, and a resize may also arrive before they are built; computeZones
    // would then read through null pictures.
    if (levelNum == 0 || !leftBtn.normal) return;
    DataStub* data = DataStub::getInstance();
    data->rightBtnPos = HudControls::rightButtonPosition();
    data->jumpBtnPos = HudControls::jumpButtonPosition();
    data->fireBtnPos = HudControls::fireButtonPosition();
    rightBtn.moveTo(data->rightBtnPos);
    leftBtn.moveTo(HudControls::leftButtonPosition());
    jumpBtn.moveTo(data->jumpBtnPos);
    fireBtn.moveTo(data->fireBtnPos);
    // Last, because the zones are measured from the pictures' new positions.
    computeZones();
}

// The empty pause rectangle has size -1 rather than 0 because edges count as inside: a zero-sized
// one would still contain the point (0, 0).
void HudLayer::computeZones() {
    controls.splitX = HudControls::splitBetween(leftBtn.normal->getPositionX(), rightBtn.normal->getPositionX());
    // Without a pause picture the rectangle is empty and nothing lies on it.
    controls.pauseRect = RectF(0, 0, -1, -1);
    if (Node* pause = layoutChildAs<Node>(topLeftNode, kTopLeftFile, "pauseSp")) {
        controls.pauseRect = pause->getBoundingBox();
        // A copy of the node's position at this moment, so it goes stale if the node moves without
        // another call to computeZones.
        controls.pauseOrigin = topLeftNode->getPosition();
    }
    controls.fireRect = fireBtn.normal->getBoundingBox();
}

// The callbacks capture a bare this, so the listeners must not outlive the layer; they are
// registered against this node for that reason as well as for their priority.
void HudLayer::addListeners() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    RefPtr<EventListenerKeyboard> keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, void*) { onKeyPressed(code); };
    keys->onKeyReleased = [this](KeyCode code, void*) { onKeyReleased(code); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys.get(), this);

    RefPtr<EventListenerTouchOneByOne> touches = EventListenerTouchOneByOne::create();
    // onTouchBegan returns true on every path, so with swallowing on, no touch that reaches this
    // listener goes on to those behind it.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t, void*) { return onTouchBegan(t); };
    touches->onTouchMoved = [this](Touch* t, void*) { onTouchMoved(t); };
    touches->onTouchEnded = [this](Touch* t, void*) { onTouchEnded(t); };
    // A cancelled touch has to release its zone like an ended one, or the held flag would stay on
    // with no finger down.
    touches->onTouchCancelled = [this](Touch* t, void*) { onTouchEnded(t); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches.get(), this);
}

// --- control actions ---------------------------------------------------------

void HudLayer::Button::moveTo(Vec2f position) const {
    if (normal) normal->setPosition(position);
    if (pressed) pressed->setPosition(position);
}

// Only visibility is switched here. The fade in showTouchControlsForInput works on opacity, so the
// two do not disturb each other.
void HudLayer::Button::show(bool down) const {
    if (normal) normal->setVisible(!down);
    if (pressed) pressed->setVisible(down);
}

// Sets its own side only. Each caller also releases the other side, which keeps left and right
// from being held together.
void HudLayer::pressLeft() {
    leftBtn.show(true);
    DataStub* data = DataStub::getInstance();
    data->leftHeld = true;
    // A new move ends the coast that releaseFire started.
    if (LevelLists::get().player) LevelLists::get().player->coasting = false;
}

void HudLayer::releaseLeft() {
    leftBtn.show(false);
    DataStub::getInstance()->leftHeld = false;
}

void HudLayer::pressRight() {
    rightBtn.show(true);
    DataStub* data = DataStub::getInstance();
    data->rightHeld = true;
    if (LevelLists::get().player) LevelLists::get().player->coasting = false;
}

void HudLayer::releaseRight() {
    rightBtn.show(false);
    DataStub::getInstance()->rightHeld = false;
}

// The picture goes down even when the hero may not jump, but jumpHeld is set only after a jump has
// started, so a refused press begins no hold for holdJump to extend.
void HudLayer::pressJump() {
    jumpBtn.show(true);
    DataStub* data = DataStub::getInstance();
    Player* hero = LevelLists::get().player;
    // One jump from solid ground or a lift sinking away, or the one air jump a stomp gives.
    if (!hero || !hero->mayJump()) return;
    hero->startJump();
    data->jumpHeld = true;
    data->playSound("Jump Small");
    // A running start may hold the jump longer.
    data->jumpKeepLimit = std::fabs(hero->velocity.x) > 1.0f ? 18 : 13;
}

void HudLayer::releaseJump() {
    jumpBtn.show(false);
    DataStub::getInstance()->jumpHeld = false;
}

// One shot per press: no held flag is kept for fire, so holding the button repeats nothing from
// here.
void HudLayer::pressFire() {
    fireBtn.show(true);
    if (Player* hero = LevelLists::get().player) hero->fire();
}

void HudLayer::releaseFire() {
    fireBtn.show(false);
    Player* hero = LevelLists::get().player;
    if (!hero) return;
    // Only a hero faster than walking speed gets a positive coast.
    const float s = kHeroMaxSpeed.x;
    // The formula below comes to 20 * (|v| - s) / s, cut towards zero: a speed of 2s gives about
    // 20 frames, 1.5s about 10, and a standing hero -20. The coast flag is set whatever the
    // result.
    hero->coasting = true;
    hero->coastFrames = static_cast<int>(20.0f * (std::fabs(hero->velocity.x) - s) / (2.0f * s - s));
}

// --- touches and keys --------------------------------------------------------

bool HudLayer::playIsLive() const {
    // The cast gives null when there is no parent or it is not a play scene. With a play scene,
    // its own test also covers a dying hero, a finishing level and a scene that is not showing.
    if (auto* game = dynamic_cast<const GameScene*>(getParent())) return game->isPlayLive();
    return !DataStub::getInstance()->paused;   // a HUD without its play scene
}

bool HudLayer::onTouchBegan(Touch* touch) {
    const Vec2f p = touch->getLocation();
    if (controls.onPauseButton(p)) return true;   // the pause opens when the touch ends
    // Claimed even though nothing is pressed, so that the end of this touch is still reported
    // here.
    if (!playIsLive()) return true;
    if (controls.inLeftZone(p.x)) {
        pressLeft();
        releaseRight();
    }
    if (controls.inRightZone(p.x)) {
        pressRight();
        releaseLeft();
    }
    // Fire is tested first, so a touch lying in both the fire zone and the jump half fires and
    // does not jump.
    if (controls.inFireZone(p))
        pressFire();
    else if (controls.inJumpHalf(p.x))
        pressJump();
    return true;
}

void HudLayer::onTouchMoved(Touch* touch) {
    const Vec2f q = touch->getPreviousLocation();
    const Vec2f p = touch->getLocation();
    // Sliding between the move buttons switches direction; sliding into the
    // jump half or the fire zone presses nothing.
    const bool live = playIsLive();
    // Only the previous and present points count, not where the touch began. Releases ignore live,
    // so a direction cannot stay held because play stopped in mid-slide; only the new press
    // depends on it.
    if (controls.inLeftZone(q.x)) {
        if (controls.inRightZone(p.x)) {
            releaseLeft();
            if (live) pressRight();
        } else if (!controls.inLeftZone(p.x)) {
            releaseLeft();
        }
    }
    // Tests where the finger came from, so the slide from left to right handled above is not
    // undone here.
    if (controls.inRightZone(q.x)) {
        if (controls.inLeftZone(p.x)) {
            releaseRight();
            if (live) pressLeft();
        } else if (!controls.inRightZone(p.x)) {
            releaseRight();
        }
    }
    if (controls.inJumpHalf(q.x) && !controls.inJumpHalf(p.x)) releaseJump();
    if (controls.inFireZone(q) && !controls.inFireZone(p)) releaseFire();
}

void HudLayer::onTouchEnded(Touch* touch) {
    const Vec2f p = touch->getLocation();
    // The flags are shared by all fingers: any touch ending in a zone releases it.
    if (controls.inLeftZone(p.x)) releaseLeft();
    if (controls.inRightZone(p.x)) releaseRight();
    if (controls.inJumpHalf(p.x)) releaseJump();
    if (controls.inFireZone(p)) releaseFire();
    // Where the touch began is not checked: a finger that slides onto the picture and lifts there
    // opens the pause too. It comes after the releases, so this finger's zone is let go before the
    // game pauses.
    if (controls.onPauseButton(p)) openPause();
}

void HudLayer::openPause(bool keepMusicPlace) {
    // Only play that runs can be paused: a pause menu over the tutorial, a
    // dying hero or a won level would resume play that is not there.
    if (!playIsLive()) return;
    DataStub::getInstance()->gamePause(true, keepMusicPlace);
    const PauseLayerFactory& factory = pauseLayerFactory();
    // A factory set through setPauseLayerFactory takes precedence over the built-in menu. The
    // overlay is hung on the running scene, so its z order counts among that scene's children, not
    // the HUD's.
    RefPtr<Node> overlay = factory ? factory() : RefPtr<Node>(PauseLayer::create());
    Scene* scene = Director::getInstance()->getRunningScene();
    if (overlay && scene) scene->addChild(overlay.get(), kPauseLayerZ);
}

// Keys go by the player's bindings (Preferences), whose defaults are the
// table's keys, Up for jump, and Escape or Pause for the pause picture.
void HudLayer::onKeyPressed(KeyCode code) {
    using Action = Preferences::Action;
    Action action;
    // action holds no value until actionFor returns true, so an unbound key must leave here; it
    // does not advance the tutorial either.
    if (!Preferences::get().actionFor(code, action)) return;
    // Pause is not a control, so the tutorial does not count it.
    if (action == Action::Pause) {
        openPause();
        return;
    }
    // A control key moves the tutorial on even while play is held under it.
    const bool live = playIsLive();
    switch (action) {
        case Action::Left:
            // Recorded even while play is held, so takeHeldMoveKey can start the move once play is
            // live. The latest move key replaces the earlier one.
            heldMoveKey = MoveKey::Left;
            if (live) pressLeft();
            releaseRight();
            break;
        case Action::Right:
            heldMoveKey = MoveKey::Right;
            if (live) pressRight();
            releaseLeft();
            break;
        case Action::Jump:
            if (live) pressJump();
            break;
        case Action::Fire:
            if (live) pressFire();
            break;
        // Pause has already returned above; the case is here so the switch names that action too.
        case Action::Pause:
            break;
    }
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("MSG_NEXT_TUTORIAL");
}

void HudLayer::onKeyReleased(KeyCode code) {
    using Action = Preferences::Action;
    Action action;
    if (!Preferences::get().actionFor(code, action)) return;
    switch (action) {
        case Action::Left:
            // Forget the key only if it is the remembered one: with Left down, then Right pressed,
            // then Left released, Right must stay remembered.
            if (heldMoveKey == MoveKey::Left) heldMoveKey = MoveKey::None;
            releaseLeft();
            break;
        case Action::Right:
            if (heldMoveKey == MoveKey::Right) heldMoveKey = MoveKey::None;
            releaseRight();
            break;
        case Action::Jump: releaseJump(); break;
        case Action::Fire: releaseFire(); break;
        case Action::Pause: break;
    }
}

// --- the per-frame step ------------------------------------------------------

void HudLayer::step() {
    if (levelNum == 0) return;
    DataStub* data = DataStub::getInstance();
    // Time is counted in calls, so the clock stands still whenever the play scene does not step
    // the HUD. At 60 frames a second, one tick is one second.
    if (++clockFrames >= 60) {
        clockFrames = 0;
        tickClock();
    }
    // Repeated every frame while the time is out; a dying hero ignores it.
    if (data->timeLeft <= 0 && LevelLists::get().player) LevelLists::get().player->letDying(kStageTimeUp);
    // After the tick, so the readout shows the new time in the same frame.
    refreshCounters();
    refreshHearts();
    takeHeldMoveKey();
    holdJump();
    showTouchControlsForInput();
}

// Only the moves: a jump or a shot wants a press of its own, not a held key.
void HudLayer::takeHeldMoveKey() {
    // Catches up on a key that went down while play was not live, or whose flag a touch has since
    // cleared.
    if (heldMoveKey == MoveKey::None || !playIsLive()) return;
    const DataStub* data = DataStub::getInstance();
    // The flag test makes this a single press. Pressing again in every frame would clear coasting
    // each time and cut short a coast begun by releaseFire under a held key.
    if (heldMoveKey == MoveKey::Left && !data->leftHeld) {
        pressLeft();
        releaseRight();
    } else if (heldMoveKey == MoveKey::Right && !data->rightHeld) {
        pressRight();
        releaseLeft();
    }
}

// The on-screen buttons are for thumbs: they fade out once the player uses
// keys or a gamepad and come back at the next touch. Their zones work throughout.
void HudLayer::showTouchControlsForInput() {
    const auto kind = Director::getInstance()->getEventDispatcher()->getLastInputKind();
    const bool wanted = kind != EventDispatcher::InputKind::Keys;
    // Acts only on a change; otherwise the fades would be restarted in every frame and never get
    // anywhere.
    if (wanted == touchControlsShown) return;
    touchControlsShown = wanted;
    const int kFadeTag = 0x4655;
    for (const Button* b : {&leftBtn, &rightBtn, &jumpBtn, &fireBtn}) {
        for (Sprite* s : {b->normal, b->pressed}) {
            if (!s) continue;
            // The tag finds a fade still running from the last switch, so the two do not pull the
            // opacity in opposite directions. The new one carries on from the opacity reached.
            s->stopActionByTag(kFadeTag);
            RefPtr<FadeTo> fade = FadeTo::create(wanted ? 0.15f : 0.5f, wanted ? 255 : 0);
            fade->setTag(kFadeTag);
            s->runAction(fade.get());
        }
    }
}

void HudLayer::tickClock() {
    DataStub* data = DataStub::getInstance();
    --data->timeLeft;
    // An exact match sounds once on the way down, but a clock picked up later can lift the time
    // above the mark, and it sounds again on the next passing.
    if (data->timeLeft == GameTuning::get().hurryTime) data->playSound("Hurry");
    if (data->timeLeft > 5) {
        // Needed because the time can rise again: at 3 left a clock makes it 53, and the next
        // tick, at 52, takes the countdown off the screen.
        if (clockBg) clockBg->setVisible(false);
        if (countdownTxt) countdownTxt->setVisible(false);
    } else {
        showCountdown();
    }
}

void HudLayer::showCountdown() {
    if (clockBg) clockBg->setVisible(true);
    if (!countdownTxt) return;
    countdownTxt->setVisible(true);
    countdownTxt->setString(patch::to_string(DataStub::getInstance()->timeLeft));
    // The figure snaps down from double size with a small bounce.
    countdownTxt->setScale(2.0f);
    // ScaleBy multiplies: 2.0 goes to 1.0, then 1.02, then about 0.9996, in 0.2 seconds
    // altogether. Setting the scale to 2.0 on each tick keeps that small remainder from adding up.
    countdownTxt->runAction(Sequence::create(ScaleBy::create(0.1f, 0.5f), ScaleBy::create(0.05f, 1.02f),
                                             ScaleBy::create(0.05f, 0.98f)));
}

void HudLayer::refreshCounters() {
    DataStub* data = DataStub::getInstance();
    if (timeTxt) timeTxt->setString(patch::to_string(data->timeLeft));
    // The counter is loaded before it is read, here and for the bullets and hearts.
    data->initCoinNum();
    // Three digits hold for 0 to 999 only: 1000 becomes 2000 and would show as "000".
    if (coinTxt) coinTxt->setString(threeDigits(data->coinNum));
    data->initBulletNum();
    if (bulletTxt) bulletTxt->setString(threeDigits(data->bulletNum));
}

void HudLayer::refreshHearts() {
    DataStub* data = DataStub::getInstance();
    data->initBloodNum();
    const int lives = data->bloodNum;
    // Any count outside 1 to 3 hides every heart, so 4 shows none rather than three. With 2 lives,
    // hearts 0 and 1 are shown.
    const bool known = lives >= 1 && lives <= 3;
    for (size_t i = 0; i < heartSps.size(); ++i)
        if (heartSps[i]) heartSps[i]->setVisible(known && int(i) < lives);
    // Only a gain blinks. The count is stored straight afterwards, so each gain starts the blink
    // in one frame only; a loss just updates it.
    if (shownBloodNum < lives)
        for (Sprite* heart : heartSps)
            if (heart) data->blinkActionForNodeOnce(heart);
    shownBloodNum = lives;
}

void HudLayer::holdJump() {
    DataStub* data = DataStub::getInstance();
    if (data->jumpHeld) {
        if (LevelLists::get().player) LevelLists::get().player->jumpKeep();
        // With a limit of 13 the count reaches 14 on the fourteenth step, which still calls
        // jumpKeep and then ends the hold, even if the button stays down.
        if (++jumpHoldFrames > data->jumpKeepLimit) data->jumpHeld = false;
    }
    // Tested after the block above, so the count is cleared in the same step that ends the hold,
    // as well as after a release.
    if (!data->jumpHeld) jumpHoldFrames = 0;
}

// Adds clock ticks. The readout follows at the next step, but a countdown on screen stays until
// the next tick hides it.
void HudLayer::addClock() { DataStub::getInstance()->timeLeft += 50; }

// "gem2" sets index 1; a name outside the three does nothing. The find is recorded even when the
// picture is missing, and init reads that record to show gems already found.
void HudLayer::showGem(std::string name) {
    static const char* const kNames[] = {"gem1", "gem2", "gem3"};
    for (size_t i = 0; i < 3; ++i) {
        if (name != kNames[i]) continue;
        if (gemSps[i]) gemSps[i]->setVisible(true);
        DataStub::getInstance()->levelGemFound[i] = true;
    }
}
