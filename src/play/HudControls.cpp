/*
 * Places the four touch buttons from the visible corners and tells, from zone values stored once
 * by the HUD, which control a touch position belongs to.
 */
#include "play/HudControls.h"

#include "engine/VisibleRect.h"

using engine::Vec2f;
using engine::VisibleRect;

Vec2f HudControls::leftButtonPosition() { return VisibleRect::leftBottom() + Vec2f(110, 90); }
Vec2f HudControls::rightButtonPosition() { return VisibleRect::leftBottom() + Vec2f(310, 90); }
Vec2f HudControls::jumpButtonPosition() { return VisibleRect::rightBottom() + Vec2f(-140, 110); }
Vec2f HudControls::fireButtonPosition() { return VisibleRect::rightBottom() + Vec2f(-80, 290); }

int HudControls::splitBetween(float leftX, float rightX) {
    return static_cast<int>((leftX + rightX) * 0.5f);   // truncates toward zero
}

float HudControls::halfWidth() { return 0.5f * VisibleRect::rightTop().x; }

// With buttons at x 110 and 310 splitX is 210: the left zone is x below 209, the right zone starts
// above 211, and the strip between belongs to neither.
bool HudControls::inLeftZone(float x) const { return x < float(splitX - 1); }

bool HudControls::inRightZone(float x) const { return float(splitX + 1) < x && x < halfWidth(); }

bool HudControls::inJumpHalf(float x) const { return x >= halfWidth(); }

// Reaches half a picture width further left than the picture itself.
bool HudControls::inFireZone(Vec2f p) const {
    return p.x >= fireRect.getMidX() - fireRect.size.width && p.y >= fireRect.getMinY();
}

bool HudControls::onPauseButton(Vec2f p) const { return pauseRect.containsPoint(p - pauseOrigin); }
