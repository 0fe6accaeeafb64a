// The HUD's touch zones and their hit tests, in the HUD layer's coordinates
// (which are the visible-area coordinates touches arrive in). The move and
// jump zones are vertical bands over the whole screen; only the fire zone and
// the pause picture look at y.
#pragma once

#include "engine/Math.h"

class HudControls {
public:
    // Button centres, from the visible corners.
    static engine::Vec2f leftButtonPosition();
    static engine::Vec2f rightButtonPosition();
    static engine::Vec2f jumpButtonPosition();
    static engine::Vec2f fireButtonPosition();
    // The integer part of the middle between the two move buttons.
    static int splitBetween(float leftX, float rightX);
    // Half the x of the visible right edge; read at every test because the
    // visible area may change while the HUD lives.
    static float halfWidth();

    bool inLeftZone(float x) const;
    bool inRightZone(float x) const;
    bool inJumpHalf(float x) const;
    // Open to the right and upwards: a thumb that overshoots the fire button
    // still fires.
    bool inFireZone(engine::Vec2f p) const;
    // Edges included.
    bool onPauseButton(engine::Vec2f p) const;

    // --- fixed when the HUD is built --------------------------------------
    int splitX = 0;
    engine::RectF fireRect;      // the fire picture's bounding box
    engine::RectF pauseRect;     // in the top-left node's coordinates
    engine::Vec2f pauseOrigin;   // the top-left node's position
};
