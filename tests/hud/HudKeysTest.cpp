// Keys steer like the buttons; the engine tells upper- and lower-case letters
// apart and both work. Every control key press advances the tutorial.
#include "HudTestKit.h"

namespace hudtest {
namespace {

enum class Control { Left, Right, Jump, Fire };

struct KeyCase {
    KeyCode key;
    Control control;
};

const std::initializer_list<KeyCase> kKeys = {
    {KeyCode::Left, Control::Left},   {KeyCode::A, Control::Left},      {KeyCode::LowerA, Control::Left},
    {KeyCode::Right, Control::Right}, {KeyCode::D, Control::Right},     {KeyCode::LowerD, Control::Right},
    {KeyCode::Space, Control::Jump},  {KeyCode::J, Control::Jump},      {KeyCode::LowerJ, Control::Jump},
    {KeyCode::Up, Control::Jump},
    {KeyCode::Shift, Control::Fire},  {KeyCode::K, Control::Fire},      {KeyCode::LowerK, Control::Fire},
};

class HudControlsTest : public HudTest {
protected:
    // Presses and releases each key, checking that it works its control.
    void expectControls(std::initializer_list<KeyCase> keys) {
        for (const KeyCase& c : keys) {
            const std::string name = keyCodeName(c.key);
            data->setBulletNum(20);
            hero->coasting = false;
            nextTutorials = 0;
            takeSounds();

            dispatcher()->handleKeyPressed(c.key);
            EXPECT_EQ(data->leftHeld, c.control == Control::Left) << name;
            EXPECT_EQ(data->rightHeld, c.control == Control::Right) << name;
            EXPECT_EQ(data->jumpHeld, c.control == Control::Jump) << name;
            EXPECT_EQ(data->bulletNum, c.control == Control::Fire ? 19 : 20) << name;
            const char* picture[] = {"left", "right", "jump", "fire"};
            EXPECT_TRUE(showsPressed(picture[int(c.control)])) << name;
            EXPECT_EQ(nextTutorials, 1) << name;

            dispatcher()->handleKeyReleased(c.key);
            EXPECT_FALSE(data->leftHeld || data->rightHeld || data->jumpHeld) << name;
            EXPECT_FALSE(showsPressed(picture[int(c.control)])) << name;
            EXPECT_EQ(hero->coasting, c.control == Control::Fire) << name;
            EXPECT_EQ(nextTutorials, 1) << name << ": releases do not advance the tutorial";
        }
    }
};

TEST_F(HudControlsTest, ControlKeysPressOnDownAndReleaseOnUp) {
    buildHud();
    hero->onGroundFlag = true;
    expectControls(kKeys);
}

// A pad plays by its buttons, not by keys they stand for: with every control
// bound to other keys, the pad still moves, jumps and fires.
TEST_F(HudControlsTest, PadButtonsAreControlsWhateverTheKeyBindings) {
    Preferences p;
    p.bind(Preferences::Action::Left, KeyCode::LowerF);
    p.bind(Preferences::Action::Right, KeyCode::LowerG);
    p.bind(Preferences::Action::Jump, KeyCode::LowerL);
    p.bind(Preferences::Action::Fire, KeyCode::Up);
    Preferences::set(p);
    buildHud();
    hero->onGroundFlag = true;
    expectControls({{KeyCode::PadLeft, Control::Left}, {KeyCode::PadRight, Control::Right},
                    {KeyCode::PadA, Control::Jump}, {KeyCode::PadUp, Control::Jump},
                    {KeyCode::PadB, Control::Fire}, {KeyCode::PadX, Control::Fire},
                    {KeyCode::L, Control::Jump}, {KeyCode::Up, Control::Fire}});
}

TEST_F(HudTest, ADirectionKeyTakesOverFromTheOther) {
    buildHud();
    dispatcher()->handleKeyPressed(KeyCode::LowerD);
    dispatcher()->handleKeyPressed(KeyCode::A);
    EXPECT_TRUE(data->leftHeld);
    EXPECT_FALSE(data->rightHeld);
    EXPECT_FALSE(showsPressed("right"));
    dispatcher()->handleKeyPressed(KeyCode::Right);
    EXPECT_FALSE(data->leftHeld);
    EXPECT_TRUE(data->rightHeld);
    // Releasing a key that is no longer in charge still clears its flag only.
    dispatcher()->handleKeyReleased(KeyCode::A);
    EXPECT_TRUE(data->rightHeld);
}

TEST_F(HudTest, OtherKeysAreIgnored) {
    buildHud();
    hero->onGroundFlag = true;
    takeSounds();
    for (KeyCode key : {KeyCode::Down, KeyCode::Enter, KeyCode::Tab, KeyCode::W, KeyCode::LowerW,
                        KeyCode::S, KeyCode::LowerL, KeyCode::None}) {
        dispatcher()->handleKeyPressed(key);
        dispatcher()->handleKeyReleased(key);
    }
    EXPECT_FALSE(data->leftHeld || data->rightHeld || data->jumpHeld);
    EXPECT_EQ(data->bulletNum, 20);
    EXPECT_EQ(nextTutorials, 0);
    EXPECT_TRUE(takeSounds().empty());
}

// Escape, the pause key and a pad's Start and Back are the pause picture:
// play stops under the pause overlay; it is not a control, so the tutorial
// does not hear it. Escape and the pad pause whatever key pause is bound to.
TEST_F(HudTest, BackAndPauseKeysOpenThePause) {
    Preferences rebound;
    rebound.bind(Preferences::Action::Pause, KeyCode::LowerP);
    const std::pair<Preferences, KeyCode> cases[] = {
        {Preferences(), KeyCode::Escape}, {Preferences(), KeyCode::Pause},   {Preferences(), KeyCode::PadStart},
        {Preferences(), KeyCode::PadBack}, {rebound, KeyCode::LowerP},        {rebound, KeyCode::P},
        {rebound, KeyCode::Escape},        {rebound, KeyCode::PadStart},      {rebound, KeyCode::PadBack},
    };
    for (const auto& [prefs, key] : cases) {
        Preferences::set(prefs);
        buildHud();
        RefPtr<Node> made;
        HudLayer::setPauseLayerFactory([&made] { return made = Node::create(); });
        nextTutorials = 0;
        dispatcher()->handleKeyPressed(key);
        dispatcher()->handleKeyReleased(key);
        EXPECT_TRUE(data->paused) << keyCodeName(key);
        ASSERT_TRUE(made) << keyCodeName(key);
        EXPECT_EQ(made->getLocalZOrder(), 100000);
        EXPECT_EQ(nextTutorials, 0);
        // Held play (the tutorial) stays held: no second overlay.
        made.reset();
        dispatcher()->handleKeyPressed(key);
        EXPECT_FALSE(made);
    }
}

TEST_F(HudTest, ARefusedJumpKeyStillAdvancesTheTutorial) {
    buildHud();   // the hero is in the air
    dispatcher()->handleKeyPressed(KeyCode::Space);
    EXPECT_FALSE(data->jumpHeld);
    EXPECT_EQ(nextTutorials, 1);
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// The on-screen buttons fade once keys are used and come back at the next
// touch; a touch on a faded button still works.
TEST_F(HudTest, TouchButtonsFadeAfterKeysAndReturnAtTheNextTouch) {
    buildHud();
    Sprite* left = pictureOf("button/left.png");
    ASSERT_NE(left, nullptr);
    runFrames(5);
    EXPECT_EQ(left->getOpacity(), 255);
    dispatcher()->handleKeyPressed(KeyCode::Right);
    dispatcher()->handleKeyReleased(KeyCode::Right);
    runFrames(40);
    EXPECT_EQ(left->getOpacity(), 0);
    dispatcher()->handleTouchBegan(1, HudControls::leftButtonPosition());
    EXPECT_TRUE(data->leftHeld) << "the zone works while the picture is faded";
    dispatcher()->handleTouchEnded(1, HudControls::leftButtonPosition());
    runFrames(15);
    EXPECT_EQ(left->getOpacity(), 255);
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// The player's bindings: a key bound to jump jumps, and the key it took
// over from (and the old ones of jump) do nothing more.
TEST_F(HudTest, ControlsFollowThePlayersKeyBindings) {
    Preferences p;
    p.bind(Preferences::Action::Jump, KeyCode::LowerW);
    p.bind(Preferences::Action::Fire, KeyCode::Space);
    Preferences::set(p);
    buildHud();
    hero->onGroundFlag = true;
    dispatcher()->handleKeyPressed(KeyCode::W);   // the other case of the same letter
    EXPECT_TRUE(data->jumpHeld);
    dispatcher()->handleKeyReleased(KeyCode::W);
    EXPECT_FALSE(data->jumpHeld);
    data->setBulletNum(20);
    dispatcher()->handleKeyPressed(KeyCode::Space);
    dispatcher()->handleKeyReleased(KeyCode::Space);
    EXPECT_FALSE(data->jumpHeld);
    EXPECT_EQ(data->bulletNum, 19) << "space now fires";
    dispatcher()->handleKeyPressed(KeyCode::Up);
    EXPECT_FALSE(data->jumpHeld) << "jump's old keys went with the new binding";
}

}  // namespace
}  // namespace hudtest

namespace hudtest {
namespace {

// Bindings read from settings.json follow the settings screen's rules: a
// file that binds every control to space gives space to the first of them,
// and the others keep their own keys, Escape pausing.
TEST_F(HudTest, AFileBindingEveryControlToOneKeyKeepsEachControlPlayable) {
    std::string keys;
    for (const char* action : {"left", "right", "jump", "fire", "pause"})
        keys += std::string(keys.empty() ? "" : ",") + "\"" + action + "\": [\"space\"]";
    Preferences::set(Preferences::fromJson("{\"preferences\": {\"keys\": {" + keys + "}}}"));
    buildHud();
    hero->onGroundFlag = true;
    dispatcher()->handleKeyPressed(KeyCode::Space);
    EXPECT_TRUE(data->leftHeld);
    EXPECT_FALSE(data->jumpHeld);
    dispatcher()->handleKeyReleased(KeyCode::Space);
    EXPECT_FALSE(data->leftHeld);
    dispatcher()->handleKeyPressed(KeyCode::Right);
    EXPECT_TRUE(data->rightHeld);
    dispatcher()->handleKeyReleased(KeyCode::Right);
    dispatcher()->handleKeyPressed(KeyCode::Up);
    EXPECT_TRUE(data->jumpHeld);
    dispatcher()->handleKeyReleased(KeyCode::Up);
    RefPtr<Node> made;
    HudLayer::setPauseLayerFactory([&made] { return made = Node::create(); });
    dispatcher()->handleKeyPressed(KeyCode::Escape);
    EXPECT_TRUE(data->paused);
    EXPECT_TRUE(made);
}

}  // namespace
}  // namespace hudtest
