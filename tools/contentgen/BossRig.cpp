// The boss: a big green ogre in a horned helmet and breastplate with a
// spiked club, facing left. Three faces: angry, hurt, knocked out.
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
float wave(float t, float phase = 0) { return std::sin(2 * kPi * (t + phase)); }

const Rgba kOgre = hex(0x73B34E);
const Rgba kHelm = hex(0x5C677D);
const Rgba kPlate = hex(0x9AA6B8);
const Rgba kHorn = hex(0xF1E3C8);

// boss() adds the pictures to the head in this same order, and the movements pick them by the
// numbers 0, 1 and 2.
enum class Face { Angry, Hurt, Out };

// Paints every face on the same canvas with the same helmet, so switching faces in a movement
// changes only eyes and mouth and the head does not jump.
Canvas ogreHead(Face face) {
    Canvas c(72, 62);
    // Horns first, behind the helmet.
    c.toon(polygon({{22, 18}, {8, 8}, {4, 1 + 2.0f}, {14, 6}, {28, 12}}), kHorn, 2.2f, 0.5f);
    c.toon(polygon({{48, 14}, {62, 6}, {68, 2 + 1.0f}, {64, 12}, {52, 22}}), kHorn, 2.2f, 0.5f);
    c.toon(circle(60, 34, 7), kOgre, 2.2f, 0.5f);   // ear
    Shape faceS = unite(ellipse(36, 36, 25, 22), rect(10, 36, 46, 22, 10));
    c.toon(faceS, kOgre, 2.5f, 0.9f);
    // The dome is an ellipse cut flat at row 25; the dark band from 21 to 26 then covers the cut.
    Shape helm = intersect(ellipse(38, 28, 28, 22), rect(0, 0, 72, 25));
    c.toon(helm, kHelm, 2.5f, 0.9f);
    c.fill(rect(10, 21, 56, 5, 2), darker(kHelm, 0.35f));
    for (float x : {24.0f, 38.0f, 52.0f}) c.ink(circle(x, 14, 1.8f), lighter(kHelm, 0.5f), 1.0f);
    c.toon(ellipse(8, 38, 6, 5), darker(kOgre, 0.1f), 2.2f, 0.4f);   // nose at the front
    if (face == Face::Angry) {
        eye(c, 20, 33, 5.5f, 5, true);
        eye(c, 36, 33, 5, 4.8f, true);
    } else if (face == Face::Hurt) {
        // Two chevrons pointing at each other make eyes squeezed shut.
        c.fill(polyline({{15, 30}, {22, 33}, {15, 36}}, 1.5f), kInk);
        c.fill(polyline({{41, 30}, {34, 33}, {41, 36}}, 1.5f), kInk);
    } else {
        deadEye(c, 20, 33, 4);
        deadEye(c, 36, 33, 4);
    }
    // Gritted for the angry face, open for the other two. It comes before the tusks, which have to
    // stand in front of it.
    Shape mouth = face == Face::Angry ? rect(10, 46, 28, 5, 2.5f) : ellipse(22, 49, 10, 6);
    c.fill(mouth, hex(0x3B1F2B));
    c.toon(polygon({{12, 49}, {15, 40}, {18, 49}}), kHorn, 1.5f, 0.2f);   // tusks
    c.toon(polygon({{30, 49}, {33, 40}, {36, 49}}), kHorn, 1.5f, 0.2f);
    if (face == Face::Out) c.fill(ellipse(26, 55, 4, 3), kPink);
    return c;
}

Canvas ogreTorso() {
    Canvas c(94, 82);
    Shape belly = ellipse(46, 46, 40, 33);
    c.toon(belly, kOgre, 2.5f, 1.0f);
    // The breastplate is an ellipse cut off at row 46, which leaves the belly bare underneath.
    Shape plate = intersect(ellipse(46, 38, 38, 31), rect(0, 0, 94, 46));
    c.toon(plate, kPlate, 2.5f, 0.9f);
    c.fill(intersect(plate, rect(0, 40, 94, 4)), kGold);
    c.ink(star(46, 26, 8, 3.5f, 5), kGold, 1.5f);
    // Cutting the belt out of the belly shape makes its ends follow the round sides.
    Shape belt = intersect(belly, rect(0, 60, 94, 9));
    c.ink(belt, hex(0x6B3E22), 1.5f);
    c.toon(circle(40, 64, 7), hex(0xF1E3C8), 1.8f, 0.3f);   // skull buckle
    c.fill(circle(37.5f, 63, 1.6f), kInk);
    c.fill(circle(42.5f, 63, 1.6f), kInk);
    return c;
}

// The skin colour is a parameter so that one drawing serves both arms, the back one darker.
// Shoulder at the top, fist at the bottom.
Canvas ogreArm(Rgba skin) {
    Canvas c(32, 66);
    c.toon(capsule({16, 10}, {16, 44}, 10), skin, 2.5f, 0.7f);
    c.toon(rect(4, 32, 24, 12, 4), kHelm, 2.2f, 0.6f);    // bracer
    for (float x : {9.0f, 16.0f, 23.0f}) c.toon(polygon({{x - 3, 33}, {x, 27}, {x + 3, 33}}), kSteel, 1.5f, 0.2f);
    c.toon(circle(16, 54, 10), skin, 2.5f, 0.7f);       // fist
    return c;
}

Canvas club() {
    Canvas c(28, 76);
    // Narrow at the grip, radius 4.5 at the bottom, and 9.5 at the head. boss() shows the picture
    // 26 above its bone, so the club turns about the grip.
    c.toon(taper({14, 70}, {14, 16}, 4.5f, 9.5f), hex(0x9C6644), 2.5f, 0.7f);
    for (Pt p : {Pt{5, 16}, Pt{23, 22}, Pt{6, 32}, Pt{22, 38}, Pt{14, 8}})
        c.toon(circle(p.x, p.y, 3), kSteel, 1.6f, 0.3f);
    return c;
}

Canvas ogreThigh(Rgba skin) {
    Canvas c(36, 46);
    c.toon(capsule({18, 10}, {18, 34}, 13), skin, 2.5f, 0.7f);
    c.fill(rect(6, 4, 24, 10, 4), hex(0x6B3E22));   // loincloth edge
    return c;
}

// The leg stands at x = 26 on a canvas 44 wide, 4 right of the middle, because the boot reaches
// out to the left, the way the boss faces. The offset of -4 in boss() puts the leg back on its
// bone.
Canvas ogreShin(Rgba skin, Rgba boot) {
    Canvas c(44, 36);
    c.toon(capsule({26, 5}, {26, 16}, 10), skin, 2.5f, 0.6f);
    c.toon(unite(rect(5, 16, 34, 16, 6), circle(11, 24, 8)), boot, 2.5f, 0.7f);
    c.fill(rect(5, 28, 34, 3, 1.5f), darker(boot, 0.5f));
    return c;
}

}  // namespace

// Builds the skeleton, hangs pictures and hit boxes on it and then keys three movements. A bone's
// position is relative to its parent, with y upwards, and its last number orders the drawing from
// the back arm at 1 to the front arm at 9. The heights must add up: body 66 plus hip 2 minus thigh
// 36 puts the knee at 32, and the shin picture then reaches down to about 0, the ground.
Rig boss() {
    Rig r("boss");
    Rgba backSkin = darker(kOgre, 0.2f);
    r.bone("body", "", 0, 66, 4);
    r.show("body", "torso", ogreTorso(), 0, 38);
    r.bone("head", "body", -8, 70, 6);
    // The order of these three calls fixes the display numbers: 0 angry, 1 hurt, 2 knocked out.
    r.show("head", "head", ogreHead(Face::Angry), 0, 14);
    r.show("head", "head_hurt", ogreHead(Face::Hurt), 0, 14);
    r.show("head", "head_out", ogreHead(Face::Out), 0, 14);
    r.bone("armB", "body", 30, 62, 1);
    r.show("armB", "arm_back", ogreArm(backSkin), 0, -26);
    r.bone("thighB", "body", 16, 2, 2);
    r.show("thighB", "thigh_back", ogreThigh(backSkin), 0, -18);
    r.bone("shinB", "thighB", 0, -36, 2);
    r.show("shinB", "shin_back", ogreShin(backSkin, darker(kHelm, 0.2f)), -4, -15);
    r.bone("thighF", "body", -16, 2, 7);
    r.show("thighF", "thigh", ogreThigh(kOgre), 0, -18);
    r.bone("shinF", "thighF", 0, -36, 7);
    r.show("shinF", "shin", ogreShin(kOgre, kHelm), -4, -15);
    r.bone("armF", "body", -30, 62, 9);
    r.show("armF", "arm", ogreArm(kOgre), 0, -26);
    // Hangs on the front arm at the fist, so it follows each swing. At 8 it lies behind the arm at
    // 9, and the fist closes over the grip.
    r.bone("club", "armF", 0, -50, 8);
    r.show("club", "club", club(), 0, 26);
    r.findBone("club")->rotation = -35;
    // The first two boxes go with the head and the body; the third names no bone.
    r.hitBox(1, "head", -2, 14, 48, 44);
    r.hitBox(2, "body", 0, 38, 74, 70);
    r.hitBox(3, "", 0, 34, 60, 64);

    RigMovement& run = r.movement("run", 24, true);
    auto leg = [](float t) { return 24.0f * wave(t); };
    // The knee bends one way only, from -6 to -46 degrees. The deepest bend comes at t = 0, as the
    // thigh swings through the middle; at t = 0.5, on the way back, the leg is nearly straight.
    auto knee = [](float t) { return -(6.0f + 40.0f * std::max(0.0f, std::cos(2 * kPi * t))); };
    run.sampled("thighF", 8, [&](float t) { return KeyValues{.rotation = leg(t)}; });
    run.sampled("shinF", 8, [&](float t) { return KeyValues{.rotation = knee(t)}; });
    // Half a cycle behind the front leg, so the two legs always swing in opposite directions.
    run.sampled("thighB", 8, [&](float t) { return KeyValues{.rotation = leg(t + 0.5f)}; });
    run.sampled("shinB", 8, [&](float t) { return KeyValues{.rotation = knee(t + 0.5f)}; });
    // The absolute value gives two bounces per cycle, one for each step: height 66 at t = 0 and
    // 0.5, and 69 at 0.25 and 0.75.
    run.sampled("body", 8, [](float t) { return KeyValues{.y = 66 + 3 * std::fabs(wave(t)), .rotation = -4 + 2 * wave(t)}; });
    // Keys display 0 as well, so running shows the angry face.
    run.sampled("head", 8, [](float t) { return KeyValues{.rotation = 3 * wave(t, 0.25f), .display = 0}; });
    // The minus sign swings the arm against the front leg, between 6 and 34 degrees. The back arm
    // does the same against the back leg.
    run.sampled("armF", 8, [](float t) { return KeyValues{.rotation = 20 - 14 * wave(t)}; });
    run.sampled("armB", 8, [](float t) { return KeyValues{.rotation = -14 * wave(t, 0.5f)}; });
    run.sampled("club", 8, [](float t) { return KeyValues{.rotation = -35 + 6 * wave(t, 0.2f)}; });

    // Struck: rocks back with a pained face, then settles.
    RigMovement& hit = r.movement("hit", 16, false);
    // The blow peaks at frame 4 and takes the other 12 frames to fade, so it looks sudden.
    // Positive rotation leans backwards, since the boss faces left.
    hit.key("body", 0, {.y = 66}).key("body", 4, {.y = 69, .rotation = 12}).key("body", 16, {.y = 66, .rotation = 0});
    // The pained face holds until frame 14 and the angry one is back before the movement ends at
    // 16.
    hit.key("head", 0, {.display = 1}).key("head", 4, {.rotation = 10, .display = 1}).key("head", 14, {.display = 0})
        .key("head", 16, {.display = 0});
    hit.key("armF", 0, {}).key("armF", 4, {.rotation = 60}).key("armF", 16, {.rotation = 15});
    hit.key("armB", 0, {}).key("armB", 4, {.rotation = -40}).key("armB", 16, {});
    hit.key("thighF", 0, {}).key("thighF", 4, {.rotation = 12}).key("thighF", 16, {});
    hit.key("thighB", 0, {}).key("thighB", 4, {.rotation = -12}).key("thighB", 16, {});
    hit.key("shinF", 0, {}).key("shinF", 16, {});
    hit.key("shinB", 0, {}).key("shinB", 16, {});
    hit.key("club", 0, {}).key("club", 4, {.rotation = -70}).key("club", 16, {});

    // Knocked out: staggers, topples backwards and lies still.
    RigMovement& death = r.movement("death2", 60, false);
    // Each head key repeats display 2, so the knocked-out face lasts from the first frame to the
    // last.
    death.key("head", 0, {.rotation = 0, .display = 2}).key("head", 40, {.rotation = 10, .display = 2})
        .key("head", 60, {.rotation = 10, .display = 2});
    // Sways forward to -8, then back to 10, and falls to 84 degrees by frame 42 while the body
    // drops to 44. The key at 48, a little higher and less turned, is a small bounce before it
    // lies still.
    death.key("body", 0, {.y = 66})
        .key("body", 10, {.y = 64, .rotation = -8})
        .key("body", 20, {.y = 66, .rotation = 10})
        .key("body", 42, {.y = 44, .rotation = 84})
        .key("body", 48, {.y = 50, .rotation = 80})
        .key("body", 60, {.y = 44, .rotation = 84});
    // The limbs have keys at 42, when the body lands, and drift only slightly after that, so they
    // come to rest together with it.
    death.key("thighF", 0, {}).key("thighF", 42, {.rotation = -18}).key("thighF", 60, {.rotation = -20});
    death.key("thighB", 0, {}).key("thighB", 42, {.rotation = -30}).key("thighB", 60, {.rotation = -32});
    death.key("shinF", 0, {}).key("shinF", 42, {.rotation = -10}).key("shinF", 60, {.rotation = -10});
    death.key("shinB", 0, {}).key("shinB", 42, {.rotation = -14}).key("shinB", 60, {.rotation = -14});
    // The arms fly up in opposite directions during the stagger, reaching 120 and -100 at frame
    // 20, before the body goes down.
    death.key("armF", 0, {}).key("armF", 20, {.rotation = 120}).key("armF", 42, {.rotation = 150})
        .key("armF", 60, {.rotation = 150});
    death.key("armB", 0, {}).key("armB", 20, {.rotation = -100}).key("armB", 60, {.rotation = -120});
    death.key("club", 0, {}).key("club", 30, {.rotation = 90}).key("club", 60, {.rotation = 120});
    return r;
}

}  // namespace contentgen::rigs
