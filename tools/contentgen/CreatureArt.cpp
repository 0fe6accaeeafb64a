/*
 * Draws small creature parts from ellipses, capsules and polygons. Face marks and limbs are
 * painted onto a canvas the caller passes in, while feet and wings come back as new canvases sized
 * to fit. Coordinates are pixels with y growing downward, and later strokes cover earlier ones, so
 * the order of calls is part of the picture.
 */
#include "CreatureArt.h"

#include <algorithm>

#include "Palette.h"

namespace contentgen::art {

using namespace palette;

void eye(Canvas& c, float cx, float cy, float rx, float ry, bool angry, float outline) {
    c.ink(ellipse(cx, cy, rx, ry), kWhite, outline);
    // The pupil reaches 0.38 + 0.55 = 0.93 of rx to the left, so it stays inside the white.
    float pr = rx * 0.55f;
    c.fill(ellipse(cx - rx * 0.38f, cy + ry * 0.1f, pr, ry * 0.6f), kInk);
    c.fill(circle(cx - rx * 0.22f, cy - ry * 0.25f, std::max(0.8f, rx * 0.22f)), kWhite);
    if (angry) {
        // The brow cuts the top of the eye, lower toward the front.
        c.fill(polygon({{cx - rx * 1.3f, cy - ry * 0.35f}, {cx + rx * 1.2f, cy - ry * 1.25f},
                        {cx + rx * 1.25f, cy - ry * 1.75f}, {cx - rx * 1.35f, cy - ry * 0.85f}}),
               kInk);
    }
}

void deadEye(Canvas& c, float cx, float cy, float r, Rgba col) {
    c.fill(capsule({cx - r, cy - r}, {cx + r, cy + r}, r * 0.32f), col);
    c.fill(capsule({cx - r, cy + r}, {cx + r, cy - r}, r * 0.32f), col);
}

void fang(Canvas& c, float x, float y, float w, float h) {
    c.ink(polygon({{x - w / 2, y}, {x + w / 2, y}, {x, y + h}}), kWhite, 1.2f);
}

void limb(Canvas& c, Pt a, Pt b, float r, Rgba col) { c.toon(capsule(a, b, r), col, 2.2f, 0.5f); }

Canvas foot(float w, float h, Rgba col) {
    // The extra 6 pixels leave 3 on each side, enough for the 2.2 outline.
    Canvas c(int(w + 6), int(h + 6));
    c.toon(ellipse((w + 6) / 2, (h + 6) / 2, w / 2, h / 2), col, 2.2f, 0.6f);
    return c;
}

Canvas wing(float w, float h, Rgba col) {
    Canvas c(int(w + 6), int(h + 6));
    float cx = (w + 6) / 2, cy = (h + 6) / 2;
    Shape s = rotated(ellipse(cx, cy, w / 2, h / 2), cx, cy, 0);
    // Ink goes down first, 2 pixels larger; the fill at alpha 0.78 then lets some of it show
    // through.
    c.fill(grow(s, 2.0f), withAlpha(kInk, 0.9f));
    c.fill(s, withAlpha(col, 0.78f));
    c.fill(intersect(s, capsule({cx, cy + h * 0.45f}, {cx - w * 0.15f, cy - h * 0.35f}, 0.8f)), withAlpha(kInk, 0.35f));
    c.fill(intersect(s, capsule({cx, cy + h * 0.45f}, {cx + w * 0.2f, cy - h * 0.2f}, 0.8f)), withAlpha(kInk, 0.35f));
    c.fill(ellipse(cx - w * 0.15f, cy - h * 0.2f, w * 0.15f, h * 0.12f), Rgba{1, 1, 1, 0.5f});
    return c;
}

}  // namespace contentgen::art
