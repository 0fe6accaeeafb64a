/*
 * Paints a far landscape, a near landscape and a light for a theme number and puts them into a
 * sprite sheet. Ground lines are sums of sine waves; below() turns such a curve into a shape to
 * fill, and the same curve tells trees, stones and crystals how high to stand. Pictures are
 * painted from back to front, so a later fill hides the feet of what came before. Objects such as
 * clouds and trees go through wrapped(), so they continue across the side edges. Scattered objects
 * use fixed seeds, so the order of the random draws is part of the picture.
 */
#include "BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Palette.h"
#include "Random.h"

namespace contentgen::art {

using namespace palette;

namespace {

constexpr float kPi = 3.14159265f;
// The picture width is also the period of the curves: x = 0 and x = kW have to give the same
// height, or the ground shows a step where two copies meet.
constexpr float kW = float(kBgWidth);

using Curve = std::function<float(float)>;

// One sine term of a ground line, with the amplitude in pixels. The phase is a fraction of a turn,
// not radians: 0.25 starts the term at its largest y, which is the lowest point on screen.
struct Wave {
    float amp;
    int cycles;   // whole cycles over the width: the curve repeats seamlessly
    float phase;
};

// Sums the waves around the base height. The lambda copies base and waves, so the curve stays
// valid after the call. The amplitudes add up to the reach: base 470 with 40, 22 and 8 stays
// between 400 and 540.
Curve periodic(float base, std::vector<Wave> waves) {
    return [base, waves](float x) {
        float y = base;
        for (const Wave& w : waves) y += w.amp * std::sin(2 * kPi * (float(w.cycles) * x / kW + w.phase));
        return y;
    };
}

// Everything below a curve (y grows downward), down to `bottom`.
Shape below(Curve curve, float bottom) {
    // The highest point of the curve, sampled every 2 pixels, becomes the top of the shape's
    // bounds. The distance function knows nothing of the bottom; only the bounds carry it.
    float top = 1e9f;
    for (float x = 0; x <= kW; x += 2) top = std::min(top, curve(x));
    return Shape{[curve](float x, float y) {
                     // The slope comes from a central difference, one pixel to each side, so any
                     // curve works without a derivative.
                     float yc = curve(x), s = (curve(x + 1) - curve(x - 1)) * 0.5f;
                     // Negative below the curve, which is inside. Dividing by the slope's length
                     // turns the vertical gap into roughly the true distance: at slope 1, 10
                     // pixels below the curve count as about 7.1. Without it, outlines would get
                     // thinner on steep parts.
                     return (yc - y) / std::sqrt(1 + s * s);
                 },
                 0, top, kW, bottom};
}

// Draws something three times, one width apart, so what leaves one edge
// comes back at the other.
void wrapped(const std::function<void(float dx)>& draw) {
    // The callback must add dx to every x it uses. An object at x = 1130 is drawn again at x = -6,
    // which supplies the part cut off at the right edge.
    for (float dx : {-kW, 0.0f, kW}) draw(dx);
}

// The gradient reaches the bottom colour at 80% of the height, row 576 of 720, near where the land
// begins.
void sky(Canvas& c, const Theme& t) { c.fill(rect(0, 0, kW, float(c.height())), vertical(0, t.skyTop, float(c.height()) * 0.8f, t.skyBottom)); }

// Four puffs over a rounded bar. The point x, y is the centre of the leftmost puff, not of the
// cloud: the shape runs from x - 22s to x + 94s and from y - 40s to y + 22s.
Shape cloud(float x, float y, float s) {
    return unite({circle(x, y, 22 * s), circle(x + 26 * s, y - 12 * s, 28 * s), circle(x + 56 * s, y - 4 * s, 24 * s),
                  circle(x + 78 * s, y + 4 * s, 16 * s), rect(x - 10 * s, y, 98 * s, 20 * s, 10 * s)});
}

// Paints a bluish rim 2 pixels wider than the cloud, then the white body, then the shade. The
// alpha scales all three, so a faint cloud keeps its proportions.
void drawCloud(Canvas& c, float x, float y, float s, float alpha) {
    wrapped([&](float dx) {
        Shape cl = cloud(x + dx, y, s);
        c.fill(grow(cl, 2), Rgba{0.55f, 0.7f, 0.9f, 0.35f * alpha});
        c.fill(cl, Rgba{1, 1, 1, alpha});
        // Taking away a copy moved up by 10s leaves just the strip along the underside.
        c.fill(subtract(cl, moved(cl, 0, -10 * s)), Rgba{0.78f, 0.88f, 1.0f, alpha});
    });
}

// Soft outline for the near pictures: quieter than the play field's ink.
void softInk(Canvas& c, const Shape& s, Rgba col, float outline = 2.0f) {
    // The grown shape goes first and the colour covers its middle, so only the outer ring of ink
    // stays visible.
    c.fill(grow(s, outline), withAlpha(kInk, 0.55f));
    c.fill(s, col);
}

// The trunk runs from 40s above ground to 2s below it, and the crown reaches 88s above it. Callers
// pass a ground a little under the hill line so that the hill, painted later, covers the foot.
void roundTree(Canvas& c, float x, float ground, float s, Rgba leaf) {
    wrapped([&](float dx) {
        float X = x + dx;
        softInk(c, rect(X - 5 * s, ground - 40 * s, 10 * s, 42 * s, 3 * s), kBrown);
        Shape crown = unite({circle(X, ground - 62 * s, 26 * s), circle(X - 20 * s, ground - 46 * s, 18 * s),
                             circle(X + 20 * s, ground - 46 * s, 19 * s)});
        softInk(c, crown, leaf);
        // The copy moved up and left leaves a shaded edge at the lower right, which fits the
        // highlight placed at the upper left.
        c.fill(subtract(crown, moved(crown, -5 * s, -8 * s)), darker(leaf, 0.3f));
        c.fill(circle(X - 9 * s, ground - 70 * s, 7 * s), withAlpha(lighter(leaf, 0.35f), 0.8f));
    });
}

// Stacks three triangles from the bottom up, each narrower and painted over the one below. With s
// = 1 their tips are 44, 66 and 88 above ground and each is 34 high, so neighbours overlap by 12
// and no gap shows between them.
void pine(Canvas& c, float x, float ground, float s, Rgba leaf, bool snowy) {
    wrapped([&](float dx) {
        float X = x + dx;
        softInk(c, rect(X - 4 * s, ground - 16 * s, 8 * s, 18 * s, 2 * s), kBrown);
        for (int i = 0; i < 3; ++i) {
            float top = ground - (44 + 22 * float(i)) * s, w = (34 - 8 * float(i)) * s, h = 34 * s;
            Shape tier = polygon({{X, top}, {X + w, top + h}, {X - w, top + h}});
            softInk(c, tier, leaf);
            // Snow covers the top 35% of each tier; the intersection trims the plain rectangle to
            // the triangle's slopes.
            if (snowy) c.fill(intersect(tier, rect(X - w, top, 2 * w, h * 0.35f)), kWhite);
        }
    });
}

// A trunk and two bent arms. Both halves of an arm share the elbow point and the radius, so the
// bend comes out round; uniting everything first gives one outline without lines at the joints.
void cactus(Canvas& c, float x, float ground, float s) {
    Rgba col = hex(0x3FA34D);
    wrapped([&](float dx) {
        float X = x + dx;
        Shape cac = unite({capsule({X, ground}, {X, ground - 80 * s}, 9 * s),
                           capsule({X - 9 * s, ground - 34 * s}, {X - 24 * s, ground - 34 * s}, 6 * s),
                           capsule({X - 24 * s, ground - 34 * s}, {X - 24 * s, ground - 58 * s}, 6 * s),
                           capsule({X + 9 * s, ground - 46 * s}, {X + 21 * s, ground - 46 * s}, 6 * s),
                           capsule({X + 21 * s, ground - 46 * s}, {X + 21 * s, ground - 66 * s}, 6 * s)});
        softInk(c, cac, col);
        c.fill(intersect(cac, rect(X - 2 * s, ground - 90 * s, 2.5f * s, 90 * s)), lighter(col, 0.3f));
    });
}

// Scatters stars from the top down to maxY. Position, size and alpha are drawn before wrapped(),
// so the three copies of a star are identical.
void stars(Canvas& c, uint64_t seed, int count, float maxY) {
    Random rng(seed);
    for (int i = 0; i < count; ++i) {
        float x = rng.range(0, kW), y = rng.range(0, maxY), r = rng.range(0.8f, 2.2f);
        float a = rng.range(0.4f, 1.0f);
        wrapped([&](float dx) {
            // The biggest dots become four-pointed sparkles with long thin rays: r = 2 gives an
            // outer radius of 5.2 and an inner one of 1.4.
            if (r > 1.9f) c.fill(star(x + dx, y, r * 2.6f, r * 0.7f, 4), Rgba{1, 1, 0.9f, a});
            else c.fill(circle(x + dx, y, r), Rgba{1, 1, 0.95f, a});
        });
    }
}

Canvas meadowFar() {
    const Theme& t = theme(1);
    Canvas c(kBgWidth, kFarHeight);
    sky(c, t);
    // Clouds float under the band of the HUD's counters (the top 250 of the
    // picture's 720 are above the screen or behind them), so the far
    // background never puts a white spot behind them as it scrolls.
    drawCloud(c, 120, 306, 1.1f, 0.95f);
    // A cloud's top is 40s above its y, so this one starts at 296 - 32 = 264, still under the 250
    // limit. Check this sum when moving or enlarging a cloud.
    drawCloud(c, 520, 296, 0.8f, 0.9f);
    drawCloud(c, 860, 318, 1.3f, 0.95f);
    c.fill(below(periodic(470, {{40, 2, 0.1f}, {22, 5, 0.4f}, {8, 11, 0.2f}}), kFarHeight),
           vertical(420, lighter(t.farHill, 0.15f), 700, t.farHill));
    // The nearer ridge lies between 516 and 604 and covers the lower part of the hills behind it.
    c.fill(below(periodic(560, {{30, 3, 0.6f}, {14, 7, 0.1f}}), kFarHeight), vertical(520, t.farHillTop, 720, darker(t.farHillTop, 0.2f)));
    Random rng(11);
    for (int i = 0; i < 14; ++i) {
        float x = rng.range(0, kW);
        // Has to repeat the numbers of the ridge painted above, or the bushes leave its edge.
        float y = periodic(560, {{30, 3, 0.6f}, {14, 7, 0.1f}})(x);
        wrapped([&](float dx) { c.fill(circle(x + dx, y + 2, rng.range(6, 10)), withAlpha(darker(t.farHillTop, 0.25f), 0.7f)); });
    }
    return c;
}

// Trees are painted before the hill, flowers after it. The hill line stays between 179 and 321, so
// even the largest tree on the highest crest, about 101 tall, stays clear of the picture's top.
Canvas meadowNear() {
    const Theme& t = theme(1);
    Canvas c(kBgWidth, kNearHeight);
    Curve hill = periodic(250, {{45, 2, 0.0f}, {20, 5, 0.3f}, {6, 13, 0.7f}});
    Random rng(12);
    for (int i = 0; i < 7; ++i) {
        // Steps of 160 with a shift of up to 30 either way keep neighbours at least 100 apart,
        // while the row still looks irregular.
        float x = 80.0f + 160.0f * float(i) + rng.range(-30, 30);
        roundTree(c, x, hill(x) + 6, rng.range(0.8f, 1.15f), i % 2 ? t.nearHillTop : darker(t.nearHillTop, 0.1f));
    }
    Shape h = below(hill, kNearHeight);
    softInk(c, h, t.nearHill);
    // The hill minus the same hill lowered by 14 leaves a grass band of even height along the
    // edge. The near pictures of the other ground themes use the same trick.
    c.fill(subtract(h, below([&](float x) { return hill(x) + 14; }, kNearHeight)), t.nearHillTop);
    for (int i = 0; i < 40; ++i) {
        // Starting 30 under the line keeps the flowers off the grass band, which is 14 high.
        float x = rng.range(0, kW), y = hill(x) + rng.range(30, 160);
        Rgba f = i % 3 == 0 ? t.accent : i % 3 == 1 ? kYellow : kWhite;
        wrapped([&](float dx) {
            c.fill(circle(x + dx, y, 3.5f), f);
            c.fill(circle(x + dx, y, 1.4f), kYellow);
        });
    }
    return c;
}

Canvas desertFar() {
    const Theme& t = theme(2);
    Canvas c(kBgWidth, kFarHeight);
    sky(c, t);
    drawCloud(c, 300, 300, 0.7f, 0.55f);   // under the HUD's band, as the meadow's
    drawCloud(c, 900, 318, 0.9f, 0.5f);
    // Mesas: flat tops where a wave passes a level.
    Curve mesa = [](float x) {
        // Both sines make whole cycles, 3 and 7, so the mesas repeat over the width like the other
        // curves.
        float v = std::sin(2 * kPi * (3 * x / kW + 0.1f)) + 0.4f * std::sin(2 * kPi * (7 * x / kW));
        // The clamp cuts the wave flat at both ends: v of 0.125 or less gives the plain at 520, v
        // of 0.75 or more gives the table top at 390, and values between form the steep sides.
        return 520.0f - 130.0f * std::clamp(v * 1.6f - 0.2f, 0.0f, 1.0f);
    };
    Shape m = below(mesa, kFarHeight);
    c.fill(m, vertical(380, t.farHillTop, 700, t.farHill));
    // Rock layers, clipped to the mesas. All three lie between the table top at 390 and the plain
    // at 520, so they show only on raised rock.
    for (float y : {430.0f, 462.0f, 494.0f}) c.fill(intersect(m, rect(0, y, kW, 7)), withAlpha(darker(t.farHill, 0.25f), 0.5f));
    c.fill(below(periodic(590, {{18, 2, 0.3f}, {10, 5, 0.8f}}), kFarHeight), vertical(560, hex(0xF0C48A), 720, hex(0xE0A868)));
    return c;
}

Canvas desertNear() {
    const Theme& t = theme(2);
    Canvas c(kBgWidth, kNearHeight);
    Curve dune = periodic(270, {{40, 2, 0.15f}, {16, 4, 0.6f}, {5, 9, 0.1f}});
    // Each cactus stands 10 under the dune line and the dune is painted afterwards, which buries
    // its foot. The two on the left are full size, the others 0.85.
    for (float x : {140.0f, 480.0f, 760.0f, 1010.0f}) cactus(c, x, dune(x) + 10, x < 500 ? 1.0f : 0.85f);
    Shape d = below(dune, kNearHeight);
    softInk(c, d, t.nearHill);
    c.fill(subtract(d, below([&](float x) { return dune(x) + 12; }, kNearHeight)), t.nearHillTop);
    for (int i = 0; i < 5; ++i) {
        // Copies i but refers to dune, so the curve may only be used inside this loop. The lines
        // follow the dune at depths of 40, 72, 104, 136 and 168, with a small wave of 8 whole
        // cycles on top.
        Curve ripple = [&, i](float x) { return dune(x) + 40.0f + 32.0f * float(i) + 5 * std::sin(2 * kPi * 8 * x / kW); };
        c.fill(intersect(d, subtract(below(ripple, kNearHeight), below([&](float x) { return ripple(x) + 3; }, kNearHeight))),
               withAlpha(darker(t.nearHill, 0.2f), 0.45f));
    }
    Random rng(22);
    for (int i = 0; i < 6; ++i) {
        float x = rng.range(0, kW), y = dune(x) + rng.range(60, 150);
        wrapped([&](float dx) { softInk(c, ellipse(x + dx, y, 14, 8), hex(0xB08968), 1.5f); });
    }
    return c;
}

Canvas snowFar() {
    const Theme& t = theme(3);
    Canvas c(kBgWidth, kFarHeight);
    sky(c, t);
    Curve peaks = [](float x) {
        // u counts peaks: 4 over the width, shifted a little, with f as the position inside one
        // peak. Whole counts, here 4 and below 9, keep the two edges equal.
        float u = 4 * x / kW + 0.05f, f = u - std::floor(u);
        // A triangle wave: 0 at f = 0, 1 at f = 0.5, and back to 0. Unlike a sine it gives sharp
        // summits.
        float tri = 1 - std::fabs(2 * f - 1);
        float u2 = 9 * x / kW + 0.3f, f2 = u2 - std::floor(u2);
        // Large peaks of 210 plus small ones of 40 keep the line between 310 and 560.
        return 560.0f - 210.0f * tri - 40.0f * (1 - std::fabs(2 * f2 - 1));
    };
    Shape m = below(peaks, kFarHeight);
    c.fill(m, vertical(300, t.farHill, 700, darker(t.farHill, 0.15f)));
    // A straight snow line: whatever part of the mountains rises above row 420 takes the cap
    // colour.
    c.fill(intersect(m, rect(0, 0, kW, 420)), t.farHillTop);
    // Moving the mountains 18 to the left and taking them away leaves their right flanks, which
    // become the shaded side.
    c.fill(intersect(subtract(m, moved(m, -18, 0)), rect(0, 300, kW, 420)), withAlpha(darker(t.farHill, 0.2f), 0.5f));
    c.fill(below(periodic(600, {{20, 3, 0.2f}, {8, 7, 0.5f}}), kFarHeight), vertical(580, kWhite, 720, hex(0xDCEBFA)));
    Random rng(31);
    for (int i = 0; i < 90; ++i) {
        float x = rng.range(0, kW), y = rng.range(0, 640), r = rng.range(1.2f, 3.2f);
        wrapped([&](float dx) { c.fill(circle(x + dx, y, r), Rgba{1, 1, 1, 0.85f}); });
    }
    return c;
}

Canvas snowNear() {
    const Theme& t = theme(3);
    Canvas c(kBgWidth, kNearHeight);
    Curve hill = periodic(260, {{38, 2, 0.4f}, {18, 5, 0.0f}});
    Random rng(32);
    for (int i = 0; i < 9; ++i) {
        // Steps of 126 with a shift of up to 25 leave at least 76 between trunks, so wide trees
        // can overlap like a wood.
        float x = 60.0f + 126.0f * float(i) + rng.range(-25, 25);
        pine(c, x, hill(x) + 8, rng.range(0.85f, 1.25f), t.accent, true);
    }
    Shape h = below(hill, kNearHeight);
    softInk(c, h, t.nearHill);
    c.fill(subtract(h, below([&](float x) { return hill(x) + 16; }, kNearHeight)), kWhite);
    // A bluish shade on the lower snow, with a wavy upper edge of its own. The intersection keeps
    // it inside the hill where the two curves come close.
    c.fill(intersect(h, below(periodic(340, {{25, 3, 0.2f}}), kNearHeight)), withAlpha(hex(0xB9D3EE), 0.6f));
    return c;
}

Canvas caveFar() {
    const Theme& t = theme(4);
    Canvas c(kBgWidth, kFarHeight);
    sky(c, t);
    Random rng(41);
    // Columns of rock in the dark, and crystals glowing far off.
    for (int i = 0; i < 6; ++i) {
        float x = 90.0f + 190.0f * float(i) + rng.range(-30, 30), w = rng.range(40, 70);
        // The columns run through the full height; their feet vanish behind the cave floor painted
        // next.
        wrapped([&](float dx) { c.fill(rect(x + dx - w / 2, 0, w, kFarHeight, w / 3), withAlpha(t.farHill, 0.9f)); });
    }
    c.fill(below(periodic(540, {{30, 3, 0.2f}, {14, 8, 0.6f}}), kFarHeight), vertical(500, t.farHillTop, 720, t.farHill));
    for (int i = 0; i < 16; ++i) {
        float x = rng.range(0, kW), len = rng.range(60, 170), w = rng.range(18, 36);
        wrapped([&](float dx) {
            // A stalactite hangs from the top edge, 2w wide there; its tip sits 0.1w to the right,
            // so it leans slightly.
            c.fill(polygon({{x + dx - w, 0}, {x + dx + w, 0}, {x + dx + w * 0.1f, len}}), darker(t.farHillTop, 0.2f));
        });
    }
    for (int i = 0; i < 10; ++i) {
        // Uses the same curve as the floor above, 8 pixels deeper, so that the crystals seem to
        // grow out of the rock. Both copies of the numbers must change together.
        float x = rng.range(0, kW), y = periodic(540, {{30, 3, 0.2f}, {14, 8, 0.6f}})(x) + 8, h = rng.range(18, 34);
        wrapped([&](float dx) {
            c.fill(circle(x + dx, y - h * 0.5f, h * 1.6f), withAlpha(t.accent, 0.12f));
            c.fill(polygon({{x + dx - 6, y}, {x + dx - 5, y - h * 0.7f}, {x + dx, y - h}, {x + dx + 5, y - h * 0.7f}, {x + dx + 6, y}}),
                   withAlpha(t.accent, 0.75f));
        });
    }
    return c;
}

Canvas caveNear() {
    const Theme& t = theme(4);
    Canvas c(kBgWidth, kNearHeight);
    // This local curve hides the maths function of the same name for the rest of the method.
    Curve floor = periodic(300, {{24, 3, 0.3f}, {10, 7, 0.1f}});
    Random rng(42);
    for (int i = 0; i < 8; ++i) {
        float x = 70.0f + 142.0f * float(i) + rng.range(-20, 20), h = rng.range(90, 200), w = rng.range(22, 36);
        wrapped([&](float dx) {
            // The floor is read at x and not at x + dx: the curve is periodic, so both heights are
            // equal. The foot lies 10 under the line and is covered when the floor is painted.
            Shape mite = polygon({{x + dx - w, floor(x) + 10}, {x + dx - w * 0.3f, floor(x) - h * 0.6f}, {x + dx, floor(x) - h},
                                  {x + dx + w * 0.35f, floor(x) - h * 0.55f}, {x + dx + w, floor(x) + 10}});
            softInk(c, mite, t.nearHill);
            c.fill(subtract(mite, moved(mite, -8, 0)), darker(t.nearHill, 0.25f));
        });
    }
    Shape f = below(floor, kNearHeight);
    softInk(c, f, t.nearHill);
    c.fill(subtract(f, below([&](float x) { return floor(x) + 12; }, kNearHeight)), t.nearHillTop);
    for (int i = 0; i < 7; ++i) {
        float x = rng.range(0, kW), y = floor(x) + 4, s = rng.range(0.7f, 1.2f);
        wrapped([&](float dx) {
            float X = x + dx;
            c.fill(circle(X, y - 14 * s, 30 * s), withAlpha(t.accent, 0.15f));
            // Three crystals per cluster: the middle one is upright and 34s high, the outer two
            // are 22s high, stand 10s to either side and are turned about their own base by 18
            // degrees in opposite directions.
            for (int k = -1; k <= 1; ++k) {
                float h = (k == 0 ? 34 : 22) * s, ox = float(k) * 10 * s;
                Shape cr = rotated(polygon({{X + ox - 6 * s, y}, {X + ox - 6 * s, y - h + 6 * s}, {X + ox, y - h},
                                            {X + ox + 6 * s, y - h + 6 * s}, {X + ox + 6 * s, y}}),
                                   X + ox, y, float(k) * 18);
                softInk(c, cr, t.accent, 1.6f);
                // Lightens the left 5s of the 12s width as a facet. The strip is not turned, so
                // the intersection is needed to keep it inside a tilted crystal.
                c.fill(intersect(cr, rect(X + ox - 6 * s, y - h, 5 * s, h)), lighter(t.accent, 0.5f));
            }
        });
    }
    return c;
}

// Collects walls, battlements, towers and roofs and fills them as one shape, so overlaps leave no
// trace. Walls and side towers run 40 pixels past ground, unscaled, to reach behind the hill that
// castleFar() paints afterwards.
void castleSilhouette(Canvas& c, float x, float ground, float s, Rgba col, Rgba window) {
    wrapped([&](float dx) {
        float X = x + dx;
        std::vector<Shape> parts = {rect(X - 60 * s, ground - 90 * s, 120 * s, 90 * s + 40)};
        for (int i = 0; i < 6; ++i) parts.push_back(rect(X - 60 * s + float(i) * 22 * s, ground - 102 * s, 12 * s, 14 * s));
        for (float tx : {-70.0f, 70.0f}) {
            parts.push_back(rect(X + (tx - 16) * s, ground - 150 * s, 32 * s, 150 * s + 40));
            parts.push_back(polygon({{X + (tx - 22) * s, ground - 150 * s}, {X + tx * s, ground - 196 * s}, {X + (tx + 22) * s, ground - 150 * s}}));
        }
        parts.push_back(rect(X - 18 * s, ground - 180 * s, 36 * s, 100 * s));
        parts.push_back(polygon({{X - 26 * s, ground - 180 * s}, {X, ground - 235 * s}, {X + 26 * s, ground - 180 * s}}));
        c.fill(unite(parts), col);
        // Windows are given relative to the castle's foot, before scaling, with y negative
        // upwards.
        for (Pt w : {Pt{-70, -120}, Pt{70, -120}, Pt{0, -150}, Pt{-30, -55}, Pt{30, -55}, Pt{-70, -80}})
            c.fill(rect(X + (w.x - 4) * s, ground + (w.y - 8) * s, 8 * s, 14 * s, 4 * s), window);
    });
}

Canvas castleFar() {
    const Theme& t = theme(5);
    Canvas c(kBgWidth, kFarHeight);
    sky(c, t);
    // Stars come before the castles, so the dark walls cover the ones behind them.
    stars(c, 51, 120, 460);
    castleSilhouette(c, 260, 560, 0.9f, t.farHill, withAlpha(hex(0xFFD166), 0.8f));
    castleSilhouette(c, 820, 575, 0.7f, lighter(t.farHill, 0.05f), withAlpha(hex(0xFFD166), 0.7f));
    c.fill(below(periodic(580, {{22, 2, 0.2f}, {10, 6, 0.7f}}), kFarHeight), vertical(560, t.farHillTop, 720, t.farHill));
    return c;
}

Canvas castleNear() {
    const Theme& t = theme(5);
    Canvas c(kBgWidth, kNearHeight);
    float top = 230;
    // A wall of stone blocks with battlements, banners and torches.
    std::vector<Shape> wall = {rect(0, top, kW, kNearHeight - top)};
    // 16 battlements at a pitch of 71 make exactly 1136, the picture's width, so their rhythm
    // continues across the seam. Each reaches 4 pixels into the wall, so the union leaves no gap.
    for (int i = 0; i < 16; ++i) wall.push_back(rect(float(i) * 71.0f + 10, top - 26, 44, 30, 3));
    Shape w = unite(wall);
    softInk(c, w, t.nearHill);
    for (int row = 0; row < 8; ++row) {
        float y = top + 8 + float(row) * 26;
        // Starting at -1 gives the odd rows, shifted by half a block, their partial block at the
        // left edge. The intersection with the wall trims whatever sticks out.
        for (int i = -1; i < 20; ++i) {
            float x = float(i) * 64.0f + (row % 2 ? 32.0f : 0.0f);
            c.fill(intersect(w, rect(x + 3, y + 3, 58, 20, 3)), withAlpha(lighter(t.nearHill, 0.12f), 0.8f));
        }
    }
    // Banners sit 284 apart, a quarter of the width, and the torches below stand midway between
    // them.
    for (float x : {142.0f, 426.0f, 710.0f, 994.0f}) {
        Shape banner = polygon({{x - 24, top + 10}, {x + 24, top + 10}, {x + 24, top + 120}, {x, top + 100}, {x - 24, top + 120}});
        softInk(c, banner, t.accent);
        c.fill(intersect(banner, rect(x - 24, top + 10, 48, 10)), darker(t.accent, 0.3f));
        c.ink(star(x, top + 55, 12, 5, 5), kGold, 1.5f);
    }
    // The last torch straddles the right edge; wrapped() paints its other half at the left.
    for (float x : {284.0f, 568.0f, 852.0f, 1136.0f - 0.5f}) {
        wrapped([&](float dx) {
            float X = x + dx;
            c.fill(circle(X, top + 38, 34), withAlpha(hex(0xFFB703), 0.18f));
            softInk(c, rect(X - 5, top + 40, 10, 30, 2), kBrown, 1.5f);
            // A round base and a pointed tip blended over 3 pixels, so the flame has no corner
            // where they meet.
            Shape fl = smoothUnite(circle(X, top + 32, 8), polygon({{X - 7, top + 30}, {X, top + 6}, {X + 7, top + 30}}), 3);
            c.fill(grow(fl, 1.5f), withAlpha(kInk, 0.5f));
            c.fill(fl, hex(0xFF9F1C));
            c.fill(circle(X, top + 33, 4), hex(0xFFE066));
        });
    }
    return c;
}

// The light pictures hang from the screen's top-right corner, where the
// HUD's counters and gems sit (and its fire and jump buttons below them):
// each picture is wide and tall enough to hold its bright part to the left
// of the buttons and under the counters, clear of both.
constexpr int kLightWidth = 420, kLightHeight = 360;
// Leaves room for the largest halo: radius 140 around this point covers 30 to 310 across and 72 to
// 352 down, inside the 420 x 360 canvas.
const Pt kLightCentre{170, 212};   // 250 left of the screen's right edge, 212 below its top

Canvas sun(Rgba core, Rgba glow, bool rays) {
    Canvas c(kLightWidth, kLightHeight);
    Pt o = kLightCentre;
    // The glow fades to zero alpha exactly at the circle's radius, so its border stays invisible.
    c.fill(circle(o.x, o.y, 140), radial(o, 140, withAlpha(glow, 0.45f), withAlpha(glow, 0.0f)));
    if (rays)
        for (int i = 0; i < 12; ++i) {
            // 12 rays every 30 degrees fill the circle, turned by 8 so that none is exactly level
            // or upright. They begin at radius 54, leaving a gap to the rim at 45.
            float a = float(i) * 30.0f + 8;
            c.fill(polygon({polar(o, 54, a - 6), polar(o, 92, a), polar(o, 54, a + 6)}), withAlpha(core, 0.75f));
        }
    c.fill(grow(circle(o.x, o.y, 42), 3), withAlpha(darker(core, 0.3f), 0.6f));
    // The gradient's centre is moved up and left of the disc's, which makes the disc look like a
    // ball lit from there.
    c.fill(circle(o.x, o.y, 42), radial({o.x - 11, o.y - 13}, 56, lighter(core, 0.5f), core));
    return c;
}

Canvas moon() {
    Canvas c(kLightWidth, kLightHeight);
    Pt o = kLightCentre;
    c.fill(circle(o.x, o.y, 130), radial(o, 130, Rgba{0.8f, 0.85f, 1.0f, 0.35f}, Rgba{0.8f, 0.85f, 1.0f, 0}));
    c.fill(circle(o.x, o.y, 46), radial({o.x - 13, o.y - 13}, 60, hex(0xFFFBEA), hex(0xE9E2C4)));
    // The craters need no clipping: the farthest centre is about 25 from the middle, and with
    // radius 6.5 it stays well inside the disc of 46.
    for (Pt p : {Pt{-15, -9}, Pt{13, 11}, Pt{-6, 20}, Pt{18, -17}})
        c.fill(circle(o.x + p.x, o.y + p.y, 6.5f), withAlpha(hex(0xCFC6A4), 0.7f));
    return c;
}

Canvas caveLight() {
    Canvas c(kLightWidth + 60, kLightHeight + 80);
    // Shafts of light from a fissure in the rock under the counters, falling
    // down and to the left, away from the buttons.
    const Pt o{260, 126};
    for (int i = 0; i < 4; ++i) {
        // Shafts at 105, 119, 133 and 147 degrees, where 90 points straight down. Each is 7
        // degrees wide, so equal dark gaps remain between them.
        float a = 105.0f + float(i) * 14.0f;
        // The colour is gone at 260, before the shaft ends at 300, so no cut edge shows.
        c.fill(polygon({o, polar(o, 300, a - 3.5f), polar(o, 300, a + 3.5f)}),
               linear(o, Rgba{0.6f, 1.0f, 0.95f, 0.35f}, polar(o, 260, a), Rgba{0.6f, 1.0f, 0.95f, 0.0f}));
    }
    c.fill(ellipse(o.x, o.y, 34, 12), Rgba{0.8f, 1.0f, 0.97f, 0.6f});
    return c;
}

}  // namespace

// Theme 1 and any unknown number give the meadow. The three switches need the same cases, or a
// theme would mix pictures from two landscapes.
Canvas farBackground(int t) {
    switch (t) {
        case 2: return desertFar();
        case 3: return snowFar();
        case 4: return caveFar();
        case 5: return castleFar();
        default: return meadowFar();
    }
}

Canvas nearBackground(int t) {
    switch (t) {
        case 2: return desertNear();
        case 3: return snowNear();
        case 4: return caveNear();
        case 5: return castleNear();
        default: return meadowNear();
    }
}

// Themes 1 to 3 share sun() with their own colours, and only the meadow's has rays.
Canvas lightPicture(int t) {
    switch (t) {
        case 2: return sun(hex(0xFFF1C1), hex(0xFFE3A3), false);
        case 3: return sun(hex(0xFFFFFF), hex(0xDDEEFF), false);
        case 4: return caveLight();
        case 5: return moon();
        default: return sun(hex(0xFFD93D), hex(0xFFF3B0), true);
    }
}

// The names do not contain the theme, so each theme needs a sheet of its own.
void addDecorations(SpriteSheet& sheet, int t) {
    sheet.add("bg/bg1.png", farBackground(t));
    sheet.add("bg/bg2.png", nearBackground(t));
    sheet.add("bg/light.png", lightPicture(t));
}

}  // namespace contentgen::art
