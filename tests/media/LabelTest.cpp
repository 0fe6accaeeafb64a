/*
 * Tests text labels with whatever system font is found, so the checks use relations between sizes,
 * render counts and pixel positions instead of exact glyph shapes. Sizes and line breaks can be
 * asked for without drawing anything, while asking for the texture rasterises the text if
 * something changed. The tests keep these two paths apart by watching the render count. The
 * drawing test goes through a renderer into a recording device.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MediaTestUtil.h"
#include "engine/Renderer.h"
#include "engine/media/Label.h"

using namespace engine;

namespace {

// Skipping in SetUp keeps the test body from running, so the tests can rely on the font path being
// set.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = mediatest::systemFont();
        if (font.empty()) GTEST_SKIP() << "no system font";
    }
    // The result is null when the font can't be loaded. With the default empty box the text isn't
    // wrapped.
    RefPtr<Label> make(const std::string& text, float size = 24, SizeF box = {},
                       TextHAlignment a = TextHAlignment::LEFT) {
        return Label::createWithTTF(text, font, size, box, a);
    }
    std::string font;
};

// Columns [first, last] that hold any visible pixel; (-1, -1) when none.
std::pair<int, int> inkColumns(Texture2D* t) {
    // -1 also means "none found yet": first is set once, while last moves on with every column
    // that has ink.
    int first = -1, last = -1;
    // Four bytes per pixel, row by row, with alpha last. In a picture 10 wide, pixel (2, 1) has
    // its alpha at (1 * 10 + 2) * 4 + 3 = 51. The limit of 64 leaves out the faintest edge pixels.
    const auto& px = t->getPixels();
    for (int x = 0; x < t->getPixelsWide(); ++x)
        for (int y = 0; y < t->getPixelsHigh(); ++y)
            if (px[(size_t(y) * size_t(t->getPixelsWide()) + size_t(x)) * 4 + 3] > 64) {
                if (first < 0) first = x;
                last = x;
                // One visible pixel is enough for a column; this leaves only the inner loop.
                break;
            }
    return {first, last};
}

}  // namespace

TEST_F(LabelTest, RendersLazilyAndOncePerChange) {
    auto label = make("Score 0");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getRenderCount(), 0) << "nothing is rasterised before it is needed";
    ASSERT_TRUE(label->getTexture());
    EXPECT_EQ(label->getRenderCount(), 1);
    label->getTexture();
    EXPECT_EQ(label->getRenderCount(), 1);

    // The steps run in order on one label and the counts are running totals, starting from the 1
    // above. A step added in the middle shifts the numbers after it. Setting a value the label
    // already has must not raise the count.
    struct Step {
        const char* what;
        std::function<void(Label&)> change;
        int renders;   // after the change and one draw
    };
    const Step steps[] = {
        {"new text", [](Label& l) { l.setString("Score 10"); }, 2},
        {"same text", [](Label& l) { l.setString("Score 10"); }, 2},
        {"colour", [](Label& l) { l.setTextColor({255, 0, 0, 255}); }, 3},
        {"same colour", [](Label& l) { l.setTextColor({255, 0, 0, 255}); }, 3},
        {"outline", [](Label& l) { l.enableOutline({0, 0, 0, 255}, 2); }, 4},
        {"alignment", [](Label& l) { l.setAlignment(TextHAlignment::RIGHT); }, 5},
        {"box", [](Label& l) { l.setDimensions(300, 0); }, 6},
        {"many changes at once",
         [](Label& l) {
             // Four changes before the next draw cost one render, from 6 to 7.
             l.setString("Score 20");
             l.setString("Score 30");
             l.setTextColor({0, 255, 0, 255});
             l.enableOutline({9, 9, 9, 255}, 3);
         },
         7},
    };
    for (const Step& s : steps) {
        s.change(*label);
        label->getTexture();
        // The second call must be answered from the kept picture.
        label->getTexture();
        EXPECT_EQ(label->getRenderCount(), s.renders) << s.what;
    }
}

TEST_F(LabelTest, ContentSizeFollowsTheTextBeforeAnyRender) {
    auto label = make("ab");
    ASSERT_TRUE(label);
    const SizeF small = label->getContentSize();
    EXPECT_GT(small.width, 0);
    EXPECT_GT(small.height, 0);
    label->setString("abababab");
    // Four times the letters must be more than twice as wide; the loose bound leaves room for
    // spacing that differs between fonts.
    EXPECT_GT(label->getContentSize().width, small.width * 2);
    EXPECT_EQ(label->getContentSize().height, small.height);
    label->setString("ab\nab");
    EXPECT_GT(label->getContentSize().height, small.height * 1.5f);
    // All the sizes so far came from layout alone.
    EXPECT_EQ(label->getRenderCount(), 0);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), SizeF(0, 0));
    // An empty text has no texture at all, not one of size zero.
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2f(0.5f, 0.5f));
}

TEST_F(LabelTest, WrapsAtTheBoxWidth) {
    auto label = make("the quick brown fox jumps over the lazy dog", 24, SizeF(120, 0));
    ASSERT_TRUE(label);
    EXPECT_GE(label->getLines().size(), 3u);
    // The label is as wide as its box even where its lines are shorter.
    EXPECT_EQ(label->getContentSize().width, 120);
    auto one = make("the quick brown fox jumps over the lazy dog");
    // Each line is measured again as a label of its own, without a box, to show that it really
    // fits.
    for (const std::string& line : label->getLines()) {
        auto probe = make(line);
        EXPECT_LE(probe->getContentSize().width, 120) << line;
    }
    // The wrapped lines may not stand taller than as many single-line labels stacked up; the 1
    // allows for rounding.
    EXPECT_LT(label->getContentSize().height, float(label->getLines().size()) * one->getContentSize().height + 1);

    // A word longer than the box is broken, and no text is lost.
    auto word = make("Supercalifragilistic", 24, SizeF(60, 0));
    // Joining the pieces without a separator shows that no hyphen was put in and no letter
    // dropped.
    std::string joined;
    for (const auto& l : word->getLines()) joined += l;
    EXPECT_GT(word->getLines().size(), 1u);
    EXPECT_EQ(joined, "Supercalifragilistic");

    // setMaxLineWidth wraps without widening the label to the box.
    auto narrow = make("aa bb cc dd ee ff");
    narrow->setMaxLineWidth(50);
    EXPECT_GT(narrow->getLines().size(), 1u);
    EXPECT_LE(narrow->getContentSize().width, 50);
}

TEST_F(LabelTest, AlignsLinesInsideTheBox) {
    const float box = 300;
    for (TextHAlignment a : {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT}) {
        auto label = make("Hi", 32, SizeF(box, 0), a);
        ASSERT_TRUE(label);
        auto [first, last] = inkColumns(label->getTexture());
        // Without ink both columns are -1, and the left gap would then pass as smaller than 8.
        ASSERT_GE(first, 0);
        // The last column of a picture 300 wide is 299, so ink ending at column 295 leaves a right
        // gap of 4.
        const int leftGap = first, rightGap = int(box) - 1 - last;
        switch (a) {
            case TextHAlignment::LEFT: EXPECT_LT(leftGap, 8); break;
            case TextHAlignment::RIGHT: EXPECT_LT(rightGap, 8); break;
            case TextHAlignment::CENTER: EXPECT_NEAR(leftGap, rightGap, 8); break;
        }
    }
}

TEST_F(LabelTest, OutlineSurroundsTheFillInItsOwnColour) {
    auto plain = make("O", 40);
    auto outlined = make("O", 40);
    ASSERT_TRUE(plain && outlined);
    plain->setTextColor({255, 255, 255, 255});
    outlined->setTextColor({255, 255, 255, 255});
    outlined->enableOutline({255, 0, 0, 255}, 3);
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);

    int red = 0, white = 0;
    const auto& px = outlined->getTexture()->getPixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        // Only nearly opaque pixels count. Blends of red and white, where the outline meets the
        // fill, match neither test below.
        if (px[i + 3] < 250) continue;
        if (px[i] > 200 && px[i + 1] < 40 && px[i + 2] < 40) ++red;
        if (px[i] > 240 && px[i + 1] > 240 && px[i + 2] > 240) ++white;
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50);
    // The outline adds 3 pixels on each side of the fill, which moves in by 3.
    auto [pf, pl] = inkColumns(plain->getTexture());
    auto [of, ol] = inkColumns(outlined->getTexture());
    EXPECT_NEAR(of, pf, 1);
    // The right edge moves by 6: 3 because the fill moved in, and 3 more for the outline beyond
    // it.
    EXPECT_NEAR(ol, pl + 6, 1);
}

TEST_F(LabelTest, DrawsItsPictureAsOneQuadInWorldSpace) {
    auto label = make("Draw me", 20);
    ASSERT_TRUE(label);
    mediatest::RecordingDevice device(400, 200);
    Renderer renderer(&device);
    DrawState state;
    state.world = AffineTransform{1, 0, 0, 1, 10, 20};
    state.opacity = 128;
    label->draw(renderer, state);
    // Two triangles make the one quad. The transform only moves it, so its area stays that of the
    // label and its lowest corner lands on (10, 20).
    ASSERT_EQ(device.vertices.size(), 6u);
    const SizeF s = label->getContentSize();
    EXPECT_NEAR(device.area(), s.width * s.height, 0.5);
    float minX = 1e9f, minY = 1e9f;
    for (auto& v : device.vertices) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        EXPECT_EQ(v.color.a, 128);
    }
    EXPECT_FLOAT_EQ(minX, 10);
    EXPECT_FLOAT_EQ(minY, 20);
}

TEST_F(LabelTest, MissingFontAnswersNull) {
    // Each capture has to be read back before the next one starts, as GoogleTest allows one stderr
    // capture at a time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Label::createWithTTF("x", "/nonexistent/font.ttf", 20));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/nonexistent/font.ttf"), std::string::npos);
    const std::string dir = mediatest::scratchDir("font");
    // Here the file exists but holds no font, unlike the missing path above.
    mediatest::writeText(dir + "bad.ttf", "not a font");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Label::createWithTTF("x", dir + "bad.ttf", 20));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("bad.ttf"), std::string::npos);
}
