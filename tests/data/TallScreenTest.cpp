#include <gtest/gtest.h>

#include "app/GameApplication.h"

// Screens relatively taller than 3:2 gain design height; exactly 3:2 does not.
TEST(TallScreen, ExtraHeightOfTheDesign) {
    struct Case { float w, h; int extra; };
    const Case cases[] = {
        {1920, 1080, 0},   // 16:9
        {960, 640, 0},     // exactly 3:2: the comparison is strict
        {1440, 960, 0},    // exactly 3:2 again
        {2560, 1600, 0},   // 16:10
        {1024, 768, 80},   // 4:3 -> 1136 x 720
        {2048, 1536, 80},  // 4:3
        {640, 960, 800},   // portrait -> 1136 x 1440
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameApplication::extraHeightFor(c.w, c.h), c.extra) << c.w << "x" << c.h;
}
