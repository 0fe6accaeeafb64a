// The decoration sheets of the five themes: a far picture (opaque, the sky
// and distant land), a near picture (hills, transparent above) and the light
// picture fixed at the screen's top-right corner. Both backgrounds repeat
// seamlessly side by side: every shape is periodic over the picture's width.
#pragma once

#include "Canvas.h"
#include "SpriteSheet.h"

namespace contentgen::art {

constexpr int kBgWidth = 1136;
constexpr int kFarHeight = 720;
constexpr int kNearHeight = 440;

Canvas farBackground(int theme);
Canvas nearBackground(int theme);
Canvas lightPicture(int theme);
// "bg/bg1.png", "bg/bg2.png" and "bg/light.png" of one theme.
void addDecorations(SpriteSheet& sheet, int theme);

}  // namespace contentgen::art
