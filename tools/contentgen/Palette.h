// The colours of the art direction: bright, saturated fills under one dark
// outline colour (kInk), and the five level themes.
#pragma once

#include "Canvas.h"

namespace contentgen::palette {

inline const Rgba kWhite = hex(0xFFFFFF);
inline const Rgba kGold = hex(0xFFC83D);
inline const Rgba kGoldDeep = hex(0xE08A0B);
inline const Rgba kRed = hex(0xFF4D5E);
inline const Rgba kPink = hex(0xFF6FA8);
inline const Rgba kYellow = hex(0xFFD93D);
inline const Rgba kOrange = hex(0xFF8C2B);
inline const Rgba kBlue = hex(0x3A86FF);
inline const Rgba kSky = hex(0x5CC8FF);
inline const Rgba kGreen = hex(0x5DD35B);
inline const Rgba kTeal = hex(0x1FB5A8);
inline const Rgba kPurple = hex(0x9B5DE5);
inline const Rgba kViolet = hex(0xC77DFF);
inline const Rgba kSteel = hex(0xB8C2CE);
inline const Rgba kIron = hex(0x4A505C);
inline const Rgba kWood = hex(0xC98B4B);
inline const Rgba kBrown = hex(0x8A5430);
inline const Rgba kSkin = hex(0xFFD0A1);

// One level theme: 1 meadow, 2 desert, 3 snow, 4 cave, 5 castle.
struct Theme {
    const char* name;
    Rgba skyTop, skyBottom;      // far background gradient
    Rgba farHill, farHillTop;    // distant shapes
    Rgba nearHill, nearHillTop;  // near shapes
    Rgba groundTop, groundFill;  // tiles
    Rgba accent;                 // flowers, crystals, banners
};

const Theme& theme(int t);   // t = 1..5

}  // namespace contentgen::palette
