// The one rule of binding a key to a control: every key a keyboard has can be
// bound, except those the game keeps (Escape, F11) and a pad's buttons; a key
// (a letter in both cases) belongs to one control only.
#include <gtest/gtest.h>

#include "data/Preferences.h"

namespace {

using engine::KeyCode;
using Action = Preferences::Action;

TEST(KeyBinding, EveryKeyOfTheKeyboardButTheKeptOnesCanBeBound) {
    struct Row {
        KeyCode key;
        bool bindable;
    };
    const Row rows[] = {
        {KeyCode::Ctrl, true},     {KeyCode::Alt, true},     {KeyCode::Digit1, true},  {KeyCode::F1, true},
        {KeyCode::F5, true},       {KeyCode::F12, true},     {KeyCode::Keypad1, true}, {KeyCode::KeypadPlus, true},
        {KeyCode::Delete, true},   {KeyCode::Home, true},    {KeyCode::End, true},     {KeyCode::Enter, true},
        {KeyCode::Comma, true},    {KeyCode(int(KeyCode::OtherKey) + 128), true},
        {KeyCode::Escape, false},  {KeyCode::F11, false},    {KeyCode::PadA, false},   {KeyCode::PadStart, false},
        {KeyCode::PadBack, false}, {KeyCode::None, false},   {KeyCode(int(KeyCode::OtherKey)), false},
    };
    for (const Row& r : rows) {
        const std::string name = engine::keyCodeName(r.key);
        EXPECT_EQ(Preferences::canBind(r.key), r.bindable) << name;
        Preferences p;
        EXPECT_EQ(p.bind(Action::Jump, r.key), r.bindable) << name;
        if (r.bindable) {
            EXPECT_EQ(p.keys[size_t(Action::Jump)], std::vector<KeyCode>{r.key}) << name;
            Action a;
            ASSERT_TRUE(p.actionFor(r.key, a)) << name;
            EXPECT_EQ(a, Action::Jump) << name;
        } else {
            EXPECT_EQ(p.keys, Preferences().keys) << name << ": a key that cannot be bound changes nothing";
        }
        EXPECT_EQ(p.addKey(Action::Fire, r.key), r.bindable) << name;
    }
}

TEST(KeyBinding, AKeyBelongsToOneControlAndALetterToBothCases) {
    Preferences p;
    ASSERT_TRUE(p.addKey(Action::Fire, KeyCode::LowerJ));
    EXPECT_EQ(p.keys[size_t(Action::Jump)], (std::vector<KeyCode>{KeyCode::Space, KeyCode::Up}));
    EXPECT_EQ(p.keys[size_t(Action::Fire)],
              (std::vector<KeyCode>{KeyCode::Shift, KeyCode::K, KeyCode::LowerK, KeyCode::LowerJ, KeyCode::J}));
    ASSERT_TRUE(p.bind(Action::Left, KeyCode::Space));
    EXPECT_EQ(p.keys[size_t(Action::Left)], std::vector<KeyCode>{KeyCode::Space});
    EXPECT_EQ(p.keys[size_t(Action::Jump)], std::vector<KeyCode>{KeyCode::Up});
    EXPECT_EQ(p.keysText(Action::Fire), "shift / k / j");
}

// Escape always pauses: the pause control shows it first whatever it is
// bound to, and a hand-edited file cannot give it (or F11) to another control.
TEST(KeyBinding, EscapeStaysThePauseKey) {
    Preferences p;
    EXPECT_EQ(p.keysText(Action::Pause), "escape / pause");
    ASSERT_TRUE(p.bind(Action::Pause, KeyCode::LowerP));
    EXPECT_EQ(p.keysText(Action::Pause), "escape / p");
    p.keys[size_t(Action::Jump)].push_back(KeyCode::Escape);
    p.keys[size_t(Action::Fire)].push_back(KeyCode::F11);
    Action a;
    ASSERT_TRUE(p.actionFor(KeyCode::Escape, a));
    EXPECT_EQ(a, Action::Pause);
    EXPECT_FALSE(p.actionFor(KeyCode::F11, a));
    EXPECT_EQ(p.keysText(Action::Jump), "space / up / j");
}

}  // namespace
