// Faces and small parts shared by the creatures: eyes that look left,
// crossed-out eyes for the dead, brows, teeth, limbs.
#pragma once

#include "Canvas.h"

namespace contentgen::art {

// A white eye with its pupil toward the left; `angry` adds a brow slanting
// down toward the nose (the left).
void eye(Canvas& c, float cx, float cy, float rx, float ry, bool angry, float outline = 1.6f);
void deadEye(Canvas& c, float cx, float cy, float r, Rgba col = kInk);
void fang(Canvas& c, float x, float y, float w, float h);
// A stubby limb from a to b with a round end.
void limb(Canvas& c, Pt a, Pt b, float r, Rgba col);
// Little dark oval foot.
Canvas foot(float w, float h, Rgba col);
// A translucent insect wing pointing up.
Canvas wing(float w, float h, Rgba col);

}  // namespace contentgen::art
