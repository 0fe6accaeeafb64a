// Screen pictures: the touch controls and small frames of "images.plist",
// and the layout pictures under "css_pics/" (buttons, panels, HUD icons,
// the logo, the clock backdrop).
#pragma once

#include <map>
#include <string>

#include "Canvas.h"
#include "SpriteSheet.h"

namespace contentgen::art {

// "button/left.png" ... "close.png", "icon_shape.png".
void addControls(SpriteSheet& sheet);

// Every picture of the layouts, by its path under the resource folder
// ("css_pics/....png"). `heroHead` is the hero's face for the revive screen.
std::map<std::string, Canvas> cssPictures(const Canvas& heroHead);
// The application's icon, 256 x 256: the hero's head on a round sky badge.
Canvas appIcon(const Canvas& heroHead);

}  // namespace contentgen::art
