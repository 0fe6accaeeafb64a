// The flyers: the winged ladybug (fly), the bee (fly2), the helmeted beetle
// (fly_armor), the ghost, and the winged slime mother (mather).
#include <cmath>

#include "CreatureArt.h"
#include "Palette.h"
#include "Rigs.h"

namespace contentgen::rigs {

using namespace palette;
using art::deadEye;
using art::eye;

namespace {

constexpr float kPi = 3.14159265f;
// One full swing as t goes from 0 to 1, with phase counted in turns: 0.25 is a quarter cycle
// ahead. Values at 0 and 1 match, so loops built on it close without a jump.
float wave(float t, float phase = 0) { return std::sin(2 * kPi * (t + phase)); }

enum class Bug { Ladybug, Bee, Armored };

// One drawing for three insects: kind picks colour, markings and helmet, and dead changes the face
// alone. The head's left edge is at 12 - 9.5 = 2.5, which just fits the 2.5 outline, so a bigger
// head needs a wider canvas.
Canvas bugBody(Bug kind, bool dead) {
    Canvas c(50, 38);
    Rgba headCol = hex(0x34283B);
    Rgba col = kind == Bug::Ladybug ? hex(0xFF5A36) : kind == Bug::Bee ? hex(0xFFD23F) : hex(0x4895EF);
    // Drawn before the body, which then covers the root of the stinger.
    if (kind == Bug::Bee) c.toon(polygon({{44, 18}, {49, 21}, {44, 24}}), kInk, 1.5f, 0);   // stinger
    Shape body = ellipse(29, 20, 18.5f, 14.5f);
    c.toon(body, col, 2.5f, 1.0f);
    if (kind == Bug::Ladybug) {
        for (Pt p : {Pt{24, 13}, Pt{35, 15}, Pt{30, 26}, Pt{41, 24}}) c.fill(intersect(body, circle(p.x, p.y, 3.2f)), kInk);
    } else if (kind == Bug::Bee) {
        // The stripes are taller than the canvas; intersecting them with the body trims them to
        // its curve.
        for (float x : {25.0f, 35.0f}) c.fill(intersect(body, rect(x, 0, 5, 40)), kInk);
    } else {
        c.fill(intersect(body, rect(10, 18, 40, 3)), withAlpha(kSteel, 0.9f));
    }
    c.toon(circle(12, 22, 9.5f), headCol, 2.5f, 0.7f);
    if (kind == Bug::Armored) {
        // Keeps the part of the circle above y 19. The eye is drawn later and reaches up to y 15,
        // so it overlaps the rim instead of being hidden by it.
        Shape helm = intersect(circle(12.5f, 21, 11), rect(0, 0, 30, 19));
        c.toon(helm, kSteel, 2.2f, 0.8f);
        c.fill(polygon({{12, 9}, {15, 1 + 3.0f}, {18, 10}}), kSteel);
    }
    if (!dead) {
        eye(c, 9, 21, 5, 6, true, 1.4f);
        c.fill(arc(8, 28, 3, 40, 140, 1.0f), kWhite);
    } else {
        deadEye(c, 9, 22, 3.5f, kWhite);
    }
    return c;
}

Canvas bugLegs() {
    Canvas c(36, 12);
    for (float x : {6.0f, 17.0f, 28.0f}) c.fill(polyline({{x, 1}, {x - 3, 6}, {x, 11}}, 1.5f), kInk);
    return c;
}

// Builds the skeleton and movements shared by the three insects. Bone positions have y growing
// upward, unlike the canvases. The last bone number is the depth: back wing 1, body 2, front wing
// 3, so the body sits between its wings.
Rig bug(const std::string& name, Bug kind) {
    Rig r(name);
    Rgba wingCol = kind == Bug::Bee ? hex(0xE0F4FF) : hex(0xCDEBFF);
    r.bone("legs", "", 2, 6, 0);
    r.show("legs", "legs", bugLegs());
    r.bone("body", "", 0, 22, 2);
    // The order of show calls sets the display index used by the keys: 0 is the living body, 1 the
    // dead one, and -1 hides the bone.
    r.show("body", "body", bugBody(kind, false));
    r.show("body", "body_dead", bugBody(kind, true));
    r.bone("wingB", "body", 8, 5, 1);
    // The picture is shifted up by 8, close to half its height, so the wing turns about its root
    // and not its middle.
    r.show("wingB", "wing_back", art::wing(12, 18, darker(wingCol, 0.1f)), 3, 8);
    r.bone("wingF", "body", 2, 6, 3);
    r.show("wingF", "wing", art::wing(13, 20, wingCol), -2, 8);
    r.hitBox(1, "body", 2, 0, 40, 28);

    // Wings beat; the legs dangle.
    RigMovement& fly = r.movement("fly", 8, true);
    // The front wing swings from -58 to 2 degrees while the back one goes from 50 to -10, so they
    // beat in mirror image. The stretch runs a quarter cycle ahead of the turn, making up and down
    // strokes differ.
    fly.sampled("wingF", 4, [](float t) {
        return KeyValues{.rotation = -28 + 30 * wave(t), .scaleY = 0.8f + 0.2f * wave(t, 0.25f), .display = 0};
    });
    fly.sampled("wingB", 4, [](float t) {
        return KeyValues{.rotation = 20 - 30 * wave(t), .scaleY = 0.8f + 0.2f * wave(t, 0.25f), .display = 0};
    });
    // Half a cycle behind the wings, so the body sinks while the front wing's angle grows. The
    // wings are children of the body and ride along with this bob.
    fly.sampled("body", 4, [](float t) { return KeyValues{.y = 22 + 1.5f * wave(t, 0.5f), .display = 0}; });
    fly.sampled("legs", 4, [](float t) { return KeyValues{.rotation = 6 * wave(t), .display = 0}; });

    // Wingless, scuttling on its legs.
    RigMovement& run = r.movement("run", 12, true);
    // Hidden at both the first and last frame, so the wings stay away for the whole movement.
    run.key("wingF", 0, {.display = -1}).key("wingF", 12, {.display = -1});
    run.key("wingB", 0, {.display = -1}).key("wingB", 12, {.display = -1});
    run.sampled("legs", 6, [](float t) { return KeyValues{.x = 2 + 2 * wave(t), .rotation = 14 * wave(t), .display = 0}; });
    run.sampled("body", 6, [](float t) {
        // The absolute value gives two small hops per cycle, one for each swing of the legs.
        return KeyValues{.y = 20 + 1.2f * std::fabs(wave(t)), .rotation = 3 * wave(t), .display = 0};
    });

    RigMovement& death = r.movement("death1", 10, false);
    death.key("wingF", 0, {.display = -1}).key("wingF", 10, {.display = -1});
    death.key("wingB", 0, {.display = -1}).key("wingB", 10, {.display = -1});
    death.key("legs", 0, {.display = -1}).key("legs", 10, {.display = -1});
    // Squashed to 0.45, the body and its outline are about 7.7 pixels from centre to bottom, so y
    // 8 sets the flat shape down near ground level.
    death.key("body", 0, {.display = 1}).key("body", 10, {.y = 8, .scaleX = 1.2f, .scaleY = 0.45f, .display = 1});
    return r;
}

Canvas ghostBody() {
    Canvas c(58, 68);
    Rgba col = hex(0xEEE8FF);
    // Merged into one shape before inking, so the outline follows the outer contour and the three
    // circles read as a wavy hem. The rectangle spans 5 to 53, the same width as the head circle.
    Shape sheet = unite({circle(29, 27, 24), rect(5, 27, 48, 27), circle(13, 54, 8), circle(29, 55, 8.5f),
                         circle(45, 54, 8)});
    c.toon(sheet, col, 2.5f, 0.9f);
    c.fill(ellipse(16, 23, 5.5f, 7.5f), kInk);
    c.fill(ellipse(30, 22, 5, 7), kInk);
    c.fill(circle(14.5f, 20, 1.8f), kWhite);
    c.fill(circle(28.5f, 19, 1.6f), kWhite);
    c.ink(ellipse(21, 38, 5, 6.5f), hex(0x5A189A), 1.5f);
    c.fill(ellipse(9, 32, 4, 2.4f), withAlpha(kPink, 0.55f));
    c.fill(ellipse(37, 31, 4, 2.4f), withAlpha(kPink, 0.55f));
    return c;
}

Canvas ghostArm() {
    Canvas c(18, 14);
    c.toon(ellipse(9, 7, 7, 4.5f), hex(0xE4DCFF), 2.2f, 0.5f);
    return c;
}

Canvas motherBody(bool dead) {
    Canvas c(82, 62);
    Rgba col = hex(0x7B2CBF);
    // Spikes first, then the band over their feet, then the dome over the band: this order makes
    // the crown look pushed down onto the head.
    for (float x : {32.0f, 43.0f, 54.0f})
        c.toon(polygon({{x - 6, 14}, {x, 2.5f + 1}, {x + 6, 14}}), kGold, 2.2f, 0.4f);
    c.toon(rect(24, 10, 38, 7, 3), kGold, 2.2f, 0.5f);
    Shape dome = unite(ellipse(42, 36, 37, 22), rect(5.5f, 36, 73, 21, 10));
    c.toon(dome, col, 2.5f, 1.0f);
    // The glow reaches below the dome, so it is clipped to stay inside the slime.
    c.fill(intersect(dome, ellipse(40, 58, 28, 8)), withAlpha(lighter(col, 0.35f), 0.7f));
    if (!dead) {
        eye(c, 22, 32, 7, 8.5f, true);
        eye(c, 41, 31, 6.5f, 8, true);
        c.fill(ellipse(14, 43, 4.5f, 2.6f), withAlpha(kPink, 0.7f));
        c.fill(arc(28, 42, 9, 25, 155, 1.5f), kInk);
        art::fang(c, 22, 49, 5, 5);
        art::fang(c, 34, 49, 5, 5);
    } else {
        deadEye(c, 22, 33, 5);
        deadEye(c, 41, 32, 4.5f);
    }
    return c;
}

Canvas batWing(bool back) {
    Canvas c(44, 36);
    Rgba col = back ? hex(0x3C096C) : hex(0x5A189A);
    // The two ribs below start at (6, 30), near the corner where the wing joins the body. The
    // picture offsets in the rig bring that corner close to the bone, so the wing flaps from its
    // joint.
    Shape w = polygon({{4, 32}, {8, 6}, {22, 3 + 1.0f}, {41, 9}, {36, 18}, {29, 15}, {26, 24}, {18, 21}, {14, 31}});
    c.toon(w, col, 2.5f, 0.6f);
    c.fill(intersect(w, polyline({{6, 30}, {22, 5}}, 0.9f)), withAlpha(kInk, 0.5f));
    c.fill(intersect(w, polyline({{6, 30}, {36, 12}}, 0.9f)), withAlpha(kInk, 0.5f));
    return c;
}

}  // namespace

Rig fly() { return bug("fly", Bug::Ladybug); }
Rig fly2() { return bug("fly2", Bug::Bee); }
Rig flyArmor() { return bug("fly_armor", Bug::Armored); }

Rig ghost() {
    Rig r("ghost");
    r.bone("armB", "", 19, 30, 1);
    r.show("armB", "arm_back", ghostArm(), 6, 0);
    r.bone("body", "", 0, 38, 2);
    r.show("body", "body", ghostBody());
    r.bone("armF", "", -15, 30, 3);
    r.show("armF", "arm", ghostArm(), -6, 0);
    r.hitBox(1, "body", 0, 2, 46, 56);
    RigMovement& run = r.movement("run", 40, true);
    run.sampled("body", 8, [](float t) {
        // Opacity moves between 215 and 255, so the swing stays within the 8-bit limit.
        return KeyValues{.y = 38 + 4 * wave(t), .rotation = 4 * wave(t, 0.25f), .scaleY = 1 + 0.03f * wave(t, 0.5f),
                         .opacity = 235 + 20 * wave(t)};
    });
    // The arms hang from the root, not the body, so they repeat its 4 * wave(t) to float with it.
    // If one amplitude changes, the other must follow or the arms drift away.
    run.sampled("armF", 8, [](float t) { return KeyValues{.y = 30 + 4 * wave(t), .rotation = 22 * wave(t, 0.1f)}; });
    run.sampled("armB", 8, [](float t) { return KeyValues{.y = 30 + 4 * wave(t), .rotation = -22 * wave(t, 0.1f)}; });
    return r;
}

Rig mather() {
    Rig r("mather");
    r.bone("wingB", "", 28, 44, 1);
    r.show("wingB", "wing_back", batWing(true), 14, 10);
    r.bone("body", "", 0, 32, 2);
    r.show("body", "body", motherBody(false), 0, 0);
    r.show("body", "body_dead", motherBody(true), 0, 0);
    r.bone("wingF", "", 20, 44, 3);
    r.show("wingF", "wing", batWing(false), 12, 9);
    r.hitBox(1, "body", 0, -2, 72, 48);

    // Shared by "fly" and "run", which are the same 16-frame loop. At a quarter cycle the front
    // wing is at 18 degrees, the back wing at -14 and the body at its lowest, 29.5.
    auto flap = [](RigMovement& m, int steps) {
        m.sampled("wingF", steps, [](float t) { return KeyValues{.rotation = -10 + 28 * wave(t), .scaleY = 1 + 0.15f * wave(t)}; });
        m.sampled("wingB", steps, [](float t) { return KeyValues{.rotation = 10 - 24 * wave(t), .scaleY = 1 + 0.15f * wave(t)}; });
        m.sampled("body", steps, [](float t) { return KeyValues{.y = 32 + 2.5f * wave(t, 0.5f), .display = 0}; });
    };
    flap(r.movement("fly", 16, true), 8);
    flap(r.movement("run", 16, true), 8);
    RigMovement& death = r.movement("death1", 10, false);
    // Half of the 62 pixel picture at scale 0.5 is 15.5, so y 15 leaves the flattened body on the
    // ground.
    death.key("body", 0, {.display = 1}).key("body", 10, {.y = 15, .scaleX = 1.15f, .scaleY = 0.5f, .display = 1});
    // Unlike the small insects, the wings stay visible and drop outward in opposite directions.
    death.key("wingF", 0, {}).key("wingF", 10, {.rotation = 60});
    death.key("wingB", 0, {}).key("wingB", 10, {.rotation = -60});
    return r;
}

}  // namespace contentgen::rigs
