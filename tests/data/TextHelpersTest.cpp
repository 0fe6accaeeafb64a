/*
 * Checks small text, number, rectangle and level helpers by calling them directly, with no fixture
 * or stored data. Most tests compare results with fixed values; the date test checks only the
 * shape, and the level code test builds its own inputs and sends them through encode, revert and
 * Base64 decoding.
 */
#include <gtest/gtest.h>

#include "data/DataStub.h"
#include "data/LevelCode.h"
#include "data/PatchToString.h"
#include "engine/Base64.h"

TEST(ReplaceString, Cases) {
    struct Case { const char* text; const char* search; const char* replacement; const char* want; };
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"aaa", "aa", "b", "ba"},           // one match, the rest copied
        {"abc", "x", "y", "abc"},           // no match
        {"abc", "", "y", "abc"},            // empty search: unchanged, and it ends
        {"", "a", "b", ""},
        {"xx", "x", "xx", "xxxx"},          // replaced text is not searched again
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataStub::replaceString(c.text, c.search, c.replacement), c.want) << c.text << " / " << c.search;
}

TEST(EndWith, Cases) {
    EXPECT_TRUE(DataStub::endWith("startBtn", "Btn"));
    // The text is shorter than the ending here; an unsigned size difference of 2 - 3 would wrap to
    // a huge position.
    EXPECT_FALSE(DataStub::endWith("Bt", "Btn"));
    EXPECT_TRUE(DataStub::endWith("anything", ""));
    EXPECT_TRUE(DataStub::endWith("Btn", "Btn"));
    EXPECT_FALSE(DataStub::endWith("BtnX", "Btn"));
}

TEST(OverlapRect, IsNotClamped) {
    EXPECT_EQ(DataStub::getOverlapRect({0, 0, 10, 10}, {5, 5, 10, 10}), engine::RectF(5, 5, 5, 5));
    // The left edge is max(0, 20) = 20 and the right edge min(10, 25) = 10, giving a width of -10.
    // Callers must test both sizes for being positive.
    engine::RectF apart = DataStub::getOverlapRect({0, 0, 10, 10}, {20, 0, 5, 5});
    EXPECT_FLOAT_EQ(apart.size.width, -10);
    EXPECT_FLOAT_EQ(apart.size.height, 5);
}

TEST(PatchToString, StreamFormatting) {
    EXPECT_EQ(patch::to_string(12.5f), "12.5");
    EXPECT_EQ(patch::to_string(3.0f), "3");
    EXPECT_EQ(patch::to_string(30.0f), "30");
    EXPECT_EQ(patch::to_string(-7), "-7");
    // Streams keep six significant digits by default, so large floats lose digits and switch to an
    // exponent.
    EXPECT_EQ(patch::to_string(1234567.0f), "1.23457e+06");
}

TEST(DateString, IsDayMonthYear) {
    std::string date = DataStub::getDateString();
    ASSERT_EQ(date.size(), 10u);
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[5], '-');
}

// The stored form swaps back for every Base64 length except where the two
// pieces overlap unevenly (44 and 48 among those tested).
TEST(LevelCode, RoundTripByBase64Length) {
    for (size_t base64Length = 24; base64Length <= 120; base64Length += 4) {
        // Every 3 bytes become 4 Base64 characters, so 24 characters need 18 bytes and no padding
        // occurs.
        std::string text(base64Length / 4 * 3, 'x');
        // Steps of 7 through 26 letters (A, H, O, V, C) repeat only after 26, so misplaced pieces
        // show up; uniform text would hide them.
        for (size_t i = 0; i < text.size(); ++i) text[i] = char('A' + (i * 7) % 26);
        std::string base64 = engine::base64Encode(text);
        ASSERT_EQ(base64.size(), base64Length);
        // revert gives back the Base64 text, not the original, which takes the separate decoding
        // below.
        std::string back = LevelCode::revert(LevelCode::encode(text));
        bool overlapping = base64Length == 44 || base64Length == 48;
        if (overlapping) {
            EXPECT_NE(back, base64) << base64Length;
        } else {
            EXPECT_EQ(back, base64) << base64Length;
            auto decoded = engine::base64Decode(back);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(std::string(decoded->begin(), decoded->end()), text);
        }
    }
}

TEST(LevelCode, ShortTextIsLeftAlone) {
    EXPECT_EQ(LevelCode::revert("short"), "short");
    EXPECT_EQ(LevelCode::revert(std::string(24, 'a')), std::string(24, 'a'));
}

TEST(ThemeOfLevel, CyclesThroughFive) {
    // Levels from 1 follow (level - 1) % 5 + 1, so 13 gives 12 % 5 + 1 = 3. Level 0 would give 0
    // that way, but must give theme 1.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {5, 5}, {6, 1}, {7, 2}, {10, 5}, {13, 3}, {70, 5}};
    for (auto [level, theme] : cases) EXPECT_EQ(DataStub::themeOfLevel(level), theme) << level;
}
