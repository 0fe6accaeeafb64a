// The settings: volumes kept in settings.json beside the machine's settings,
// keys rebound through the keyboard, a reset of the progress after a yes, and
// a damaged or hand-edited file read back within its ranges.
#include "ScreensTestKit.h"

#include "app/BeginScene.h"
#include "app/SettingsLayer.h"
#include "data/Settings.h"
#include "engine/WindowControl.h"
#include "engine/media/Label.h"
#include "engine/ui/FocusRing.h"
#include "play/TipLayer.h"

namespace screenstest {
namespace {

class SettingsLayerTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        if (IsSkipped()) return;
        savedWritable_ = FileUtils::getInstance()->getWritablePath();
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        std::ofstream(dir_ / "settings.json") << "{\"serverHost\": \"games.example.net\"}\n";
        Preferences::reset();
    }
    void TearDown() override {
        if (!savedWritable_.empty()) FileUtils::getInstance()->setWritablePath(savedWritable_);
        Preferences::reset();
        ScreensTest::TearDown();
    }
    std::string settingsText() const { return testkit::readFile(dir_ / "settings.json"); }
    SettingsLayer* openOverTitle() {
        start(BeginScene::createScene());
        RefPtr<SettingsLayer> s = SettingsLayer::create();
        if (!s) return nullptr;
        screen<BeginScene>()->addChild(s.get(), 1000);
        runFrames(2);
        return s.get();
    }
    std::string savedWritable_;
};

TEST_F(SettingsLayerTest, VolumesAreAppliedAndKeptBesideTheMachinesSettings) {
    // Held, so that it can still be asked after Done lets it go.
    RefPtr<SettingsLayer> s(openOverTitle());
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s->effectDown->pressFromKeys());
    // Each press must still be accepted at the bottom of the range, where the volume stays at 0
    // instead of going negative.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(s->musicDown->pressFromKeys());   // stops at 0
    EXPECT_EQ(Preferences::get().effectVolume, 70);
    EXPECT_EQ(Preferences::get().musicVolume, 0);
    EXPECT_EQ(s->effectValue->getString(), "70");
    const std::string text = settingsText();
    EXPECT_NE(text.find("\"effectVolume\": 70"), std::string::npos) << text;
    EXPECT_NE(text.find("games.example.net"), std::string::npos) << "the machine's settings stay: " << text;
    Preferences::reset();
    EXPECT_EQ(Preferences::get().effectVolume, 70) << "read back on the next run";
    // Escape is Done: the overlay goes, the title stays.
    pressKey(KeyCode::Escape);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEnded());
}

TEST_F(SettingsLayerTest, AKeyIsReboundWithTheKeyboardAndEscapeKeepsTheOldOne) {
    SettingsLayer* s = openOverTitle();
    ASSERT_NE(s, nullptr);
    using Action = Preferences::Action;
    s->focus->setFocus(s->keyBtns[size_t(Action::Fire)]);
    pressKey(KeyCode::Enter);
    pressKey(KeyCode::LowerL);
    Action a;
    // The key was typed as LowerL and is asked for as L: both cases of a letter count as one key.
    ASSERT_TRUE(Preferences::get().actionFor(KeyCode::L, a));
    EXPECT_EQ(a, Action::Fire);
    EXPECT_FALSE(Preferences::get().actionFor(KeyCode::Shift, a)) << "fire's old keys are gone";
    EXPECT_NE(settingsText().find("\"fire\": [\n"), std::string::npos);
    // Enter on jump, then Escape: jump keeps its keys, the overlay stays.
    s->focus->setFocus(s->keyBtns[size_t(Action::Jump)]);
    pressKey(KeyCode::Enter);
    // While a button waits for its key, Escape ends only the waiting; otherwise it would close the
    // overlay as Done does.
    pressKey(KeyCode::Escape);
    ASSERT_TRUE(Preferences::get().actionFor(KeyCode::Space, a));
    EXPECT_EQ(a, Action::Jump);
    EXPECT_NE(s->getParent(), nullptr);
}

// The keys players reach for: each is taken as the new key, the button shows
// it, and settings.json keeps it by its name.
TEST_F(SettingsLayerTest, EveryKeyCanBeCapturedButTheOnesTheGameKeeps) {
    SettingsLayer* s = openOverTitle();
    ASSERT_NE(s, nullptr);
    using Action = Preferences::Action;
    ui::Button* jump = s->keyBtns[size_t(Action::Jump)];
    for (KeyCode key : {KeyCode::Ctrl, KeyCode::Alt, KeyCode::F5, KeyCode::F12, KeyCode::Digit1, KeyCode::Keypad1,
                        KeyCode::Delete, KeyCode::Home, KeyCode::End}) {
        const std::string name = keyCodeName(key);
        s->focus->setFocus(jump);
        pressKey(KeyCode::Enter);
        EXPECT_EQ(jump->getTitleText(), "Jump: press a key...") << name;
        pressKey(key);
        EXPECT_EQ(jump->getTitleText(), "Jump: " + name);
        EXPECT_NE(settingsText().find("\"" + name + "\""), std::string::npos) << name << " in " << settingsText();
        Preferences::reset();
        Action a;
        ASSERT_TRUE(Preferences::get().actionFor(key, a)) << name << " read back";
        EXPECT_EQ(a, Action::Jump) << name;
    }
    // Escape and a pad's button keep the old key; the screen says which keys are kept.
    for (KeyCode key : {KeyCode::Escape, KeyCode::PadA}) {
        s->focus->setFocus(jump);
        pressKey(KeyCode::Enter);
        pressKey(key);
        EXPECT_EQ(jump->getTitleText(), "Jump: end") << keyCodeName(key);
    }
    bool saysKept = false;
    for (const auto& child : s->getChildren())
        for (const auto& item : child->getChildren())
            if (auto* label = dynamic_cast<Label*>(item.get()))
                saysKept = saysKept || label->getString().find("kept for the game: Escape, F11") != std::string::npos;
    EXPECT_TRUE(saysKept);
}

TEST_F(SettingsLayerTest, ResetAsksAndThenStartsTheProgressOver) {
    data->setReachLevelNum(13);
    data->setGemPicked(4, 2);
    data->setPlaySound(false);
    SettingsLayer* s = openOverTitle();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->resetBtn->pressFromKeys());
    TipLayer* tip = nullptr;
    for (const auto& child : s->getChildren())
        if (auto* t = dynamic_cast<TipLayer*>(child.get())) tip = t;
    ASSERT_NE(tip, nullptr);
    // Reset, which loses the progress, is the warning red; Keep the safe green.
    auto* resetChoice = dynamic_cast<ui::Button*>(tip->rateNode->getChildByName("yesBtn"));
    auto* keepChoice = dynamic_cast<ui::Button*>(tip->rateNode->getChildByName("noBtn"));
    ASSERT_NE(resetChoice, nullptr);
    ASSERT_NE(keepChoice, nullptr);
    EXPECT_EQ(resetChoice->getNormalFileName(), "css_pics/btn_no.png");
    EXPECT_EQ(keepChoice->getNormalFileName(), "css_pics/btn_yes.png");
    EXPECT_EQ(resetChoice->getTitleText(), "Reset");
    // Keep has the focus: Enter at once changes nothing.
    pressKey(KeyCode::Enter);
    EXPECT_EQ(store()->getIntegerForKey("reach_level_num"), 13);
    ASSERT_TRUE(s->resetBtn->pressFromKeys());
    takeNotes();
    pressKey(KeyCode::Left);   // to "Reset"
    pressKey(KeyCode::Enter);
    EXPECT_EQ(store()->getIntegerForKey("reach_level_num"), 1);
    EXPECT_FALSE(data->getGemPickStatus(4, 2));
    data->initReachLevelNum();
    EXPECT_EQ(data->reachLevelNum, 1);
    EXPECT_FALSE(store()->getBoolForKey("play_sound", true)) << "the switches are the player's, not progress";
    EXPECT_TRUE(contains(takeNotes(), "scene:BeginScene"));
}

// Pausing when the window loses focus is on until the player turns it off;
// the choice is kept for the next start.
TEST_F(SettingsLayerTest, PauseOnFocusLossIsOnAndCanBeTurnedOff) {
    RefPtr<SettingsLayer> s(openOverTitle());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Preferences::get().pauseOnFocusLoss);
    EXPECT_EQ(s->focusPauseBtn->getTitleText(), "On");
    ASSERT_TRUE(s->focusPauseBtn->pressFromKeys());
    EXPECT_EQ(s->focusPauseBtn->getTitleText(), "Off");
    EXPECT_NE(settingsText().find("\"pauseOnFocusLoss\": false"), std::string::npos) << settingsText();
    Preferences::reset();
    EXPECT_FALSE(Preferences::get().pauseOnFocusLoss);
    EXPECT_TRUE(Preferences::fromJson("{}").pauseOnFocusLoss);
}

// Full screen is offered only with a window; the choice is kept however it
// was made (the settings' button, or F11 in the window).
TEST_F(SettingsLayerTest, FullScreenIsKeptForTheNextStart) {
    SettingsLayer* headless = openOverTitle();
    ASSERT_NE(headless, nullptr);
    EXPECT_FALSE(headless->fullscreenBtn->isEnabled());
    headless->removeFromParent();

    bool full = false;
    WindowControl::install({[&full] { return full; }, [&full](bool on) {
                                full = on;
                                WindowControl::notifyChanged(on);
                            }});
    SettingsLayer::keepFullscreenChoice();
    RefPtr<SettingsLayer> s = SettingsLayer::create();
    ASSERT_TRUE(s);
    screen<BeginScene>()->addChild(s.get(), 1000);
    ASSERT_TRUE(s->fullscreenBtn->pressFromKeys());
    EXPECT_TRUE(full);
    EXPECT_EQ(s->fullscreenBtn->getTitleText(), "On");
    EXPECT_NE(settingsText().find("\"fullscreen\": true"), std::string::npos);
    full = false;
    WindowControl::notifyChanged(false);   // F11 in the window
    runFrames(1);
    EXPECT_EQ(s->fullscreenBtn->getTitleText(), "Off") << "the button follows the window";
    Preferences::reset();
    EXPECT_FALSE(Preferences::get().fullscreen);
    WindowControl::install({});
    WindowControl::setChangeListener(nullptr);
}

TEST_F(SettingsLayerTest, AHandEditedFileIsReadWithinItsRanges) {
    const Preferences p = Preferences::fromJson(
        "{\"preferences\": {\"musicVolume\": 500, \"effectVolume\": -3, \"fullscreen\": \"yes\","
        " \"keys\": {\"jump\": [\"w\", 7, \"nonsense\"], \"fire\": \"k\", \"left\": []}}}");
    EXPECT_EQ(p.musicVolume, 100);
    EXPECT_EQ(p.effectVolume, 0);
    EXPECT_FALSE(p.fullscreen);
    // Bound as on the settings screen: the letter in both cases.
    EXPECT_EQ(p.keys[size_t(Preferences::Action::Jump)], (std::vector<KeyCode>{KeyCode::LowerW, KeyCode::W}));
    EXPECT_EQ(p.keys[size_t(Preferences::Action::Fire)], Preferences().keys[size_t(Preferences::Action::Fire)]);
    EXPECT_EQ(p.keys[size_t(Preferences::Action::Left)], Preferences().keys[size_t(Preferences::Action::Left)]);
    EXPECT_EQ(Preferences::fromJson("not json").musicVolume, 100);
}

// The arrows walk the panel in rows: beside a button in its row first, down
// to the next row, never past one.
TEST_F(SettingsLayerTest, TheArrowsWalkThePanelRowByRow) {
    WindowControl::install({[] { return false; }, [](bool) {}});   // a window: full screen can be chosen
    SettingsLayer* s = openOverTitle();
    ASSERT_NE(s, nullptr);
    using Action = Preferences::Action;
    auto keyBtn = [s](Action a) { return s->keyBtns[size_t(a)]; };
    struct Case {
        const char* what;
        ui::Button* from;
        KeyCode key;
        ui::Button* to;
    } cases[] = {
        {"Done, left", s->doneBtn, KeyCode::Left, s->resetBtn},
        {"Reset progress, right", s->resetBtn, KeyCode::Right, s->doneBtn},
        {"Music -, down", s->musicDown, KeyCode::Down, s->effectDown},
        {"Effects -, down", s->effectDown, KeyCode::Down, s->fullscreenBtn},
        {"Effects +, down", s->effectUp, KeyCode::Down, s->fullscreenBtn},
        {"Full screen, down", s->fullscreenBtn, KeyCode::Down, s->focusPauseBtn},
        {"Full screen, up", s->fullscreenBtn, KeyCode::Up, s->effectUp},
        {"Pause key, down", keyBtn(Action::Pause), KeyCode::Down, s->doneBtn},
        {"Done, up", s->doneBtn, KeyCode::Up, keyBtn(Action::Pause)},
        {"Fire key, right", keyBtn(Action::Fire), KeyCode::Right, keyBtn(Action::Pause)},
        {"Left key, right", keyBtn(Action::Left), KeyCode::Right, keyBtn(Action::Right)},
        {"Effects -, right", s->effectDown, KeyCode::Right, s->effectUp},
    };
    for (const Case& c : cases) {
        s->focus->setFocus(c.from);
        pressKey(c.key);
        EXPECT_EQ(s->focus->getFocus(), c.to) << c.what;
    }
    WindowControl::install({});
}

// Every caption fits its button, however long the keys bound to it.
TEST_F(SettingsLayerTest, EveryCaptionFitsItsButtonAtLongBindings) {
    using Action = Preferences::Action;
    Preferences p;
    const KeyCode longest[] = {KeyCode::NonUsBackslash, KeyCode::PrintScreen, KeyCode::ScrollLock,
                               KeyCode::KeypadMultiply, KeyCode::Apostrophe,    KeyCode::Backspace,
                               KeyCode::CapsLock,       KeyCode::RightBracket, KeyCode::PageDown,
                               KeyCode::KeypadPeriod};
    for (int a = 0; a < Preferences::kActionCount; ++a) p.keys[size_t(a)].clear();
    for (size_t k = 0; k < std::size(longest); ++k) p.addKey(Action(k % Preferences::kActionCount), longest[k]);
    p.addKey(Action::Jump, KeyCode::Space);
    p.addKey(Action::Jump, KeyCode::Up);
    for (int a = 0; a < Preferences::kActionCount; ++a)
        if (p.keys[size_t(a)].empty()) p.addKey(Action(a), KeyCode(int(KeyCode::F1) + a));
    for (const Preferences& bindings : {Preferences(), p}) {
        Preferences::set(bindings);
        RefPtr<SettingsLayer> s(openOverTitle());
        ASSERT_NE(s, nullptr);
        std::vector<Node*> all;
        s->focus->setFocus(s->keyBtns[0]);
        pressKey(KeyCode::Enter);   // "press a key..." on one of them
        for (Node* n : ui::FocusRing::buttonsIn(s.get())) all.push_back(n);
        ASSERT_FALSE(all.empty());
        for (Node* n : all) {
            auto* b = dynamic_cast<ui::Button*>(n);
            if (!b || !b->getTitleRenderer() || b->getTitleText().empty()) continue;
            const SizeF natural = b->getTitleRenderer()->getContentSize();
            EXPECT_LE(natural.width * b->getTitleRenderer()->getScaleX(), b->titleRoom() + 0.5f) << b->getTitleText();
            EXPECT_LE(natural.height * b->getTitleRenderer()->getScaleY(), b->getContentSize().height) << b->getTitleText();
        }
        pressKey(KeyCode::Escape);
        s->removeFromParent();
    }
}

// Keys from the file follow the rule of a binding on this screen (addKey: a
// letter in both cases, one control per key, Escape and F11 kept for the
// game), the first control that names a key keeping it, and a control left
// without a key of its own keeps the defaults no other took.
TEST_F(SettingsLayerTest, KeysReadFromTheFileFollowTheBindingRules) {
    using Action = Preferences::Action;
    const Preferences defaults;
    const auto keysOf = [](const std::string& keys) {
        return Preferences::fromJson("{\"preferences\": {\"keys\": {" + keys + "}}}").keys;
    };
    const auto defaultsWithout = [&](Action a, KeyCode taken) {
        std::vector<KeyCode> keys = defaults.keys[size_t(a)];
        keys.erase(std::remove(keys.begin(), keys.end(), taken), keys.end());
        return keys;
    };
    struct Case {
        const char* what;
        std::string keys;
        Action action;
        std::vector<KeyCode> expected;
    } cases[] = {
        {"a key twice in one list", R"("fire": ["k", "k", "l"])", Action::Fire,
         {KeyCode::LowerK, KeyCode::K, KeyCode::LowerL, KeyCode::L}},
        {"a key in two lists: the first keeps it", R"("left": ["k"], "fire": ["k", "l"])", Action::Fire,
         {KeyCode::LowerL, KeyCode::L}},
        {"a letter in two lists, once in each case", R"("left": ["q"], "fire": ["Q"])", Action::Fire,
         defaults.keys[size_t(Action::Fire)]},
        {"a list of taken keys only", R"("left": ["up"], "jump": ["up"])", Action::Jump,
         defaultsWithout(Action::Jump, KeyCode::Up)},
        {"a control the file leaves out", R"("fire": ["space"])", Action::Jump,
         defaultsWithout(Action::Jump, KeyCode::Space)},
        {"the keys the game keeps", R"("jump": ["escape", "f11"])", Action::Jump, defaults.keys[size_t(Action::Jump)]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(c.keys)[size_t(c.action)], c.expected) << c.what;
}

}  // namespace
}  // namespace screenstest
