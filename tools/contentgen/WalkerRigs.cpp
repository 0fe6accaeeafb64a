// The walking enemies: the slime family (normal1 and its armoured cousins),
// the horned beetle, the snail and the spiky caterpillar.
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
// One full sine cycle for each unit of t, so phase is a fraction of a cycle: 0.25 turns the sine
// into a cosine and 0.5 puts a limb opposite its partner. wave(0) equals wave(1), which lets the
// looping run movements close without a jump, as long as t is multiplied by whole numbers only.
float wave(float t, float phase = 0) { return std::sin(2 * kPi * (t + phase)); }

enum class Helmet { None, Steel, Spiked };

// A dome of slime with two eyes looking left and a fang, tall enough that
// the hero's shot, which flies at his waist, meets its crown.
Canvas slimeBody(Rgba col, Helmet helmet, bool dead) {
    Canvas c(58, 48);
    // 42 * 8 / 7 = 48, so a height on the drawing grid lands on the real canvas; y(21) gives 24.
    // Vertical radii go through it as well as positions, while x values are already in canvas
    // units.
    auto y = [](float v) { return v * 8 / 7; };   // drawn on a 42-high grid, stretched to 48
    Shape dome = unite(ellipse(29, y(24), 26, y(16.5f)), rect(3.5f, y(22), 51, y(16), 8));
    c.toon(dome, col, 2.5f, 1.0f);
    // The light patch is cut to the dome, so it cannot spill over the outline whatever its own
    // radius is.
    c.fill(intersect(dome, ellipse(29, y(40), 20, y(6))), withAlpha(lighter(col, 0.3f), 0.6f));
    if (!dead) {
        eye(c, 14, y(22), 5.2f, y(6.5f), true);
        eye(c, 27, y(21), 4.6f, y(6), true);
        c.fill(arc(17, y(28), 6, 30, 150, 1.2f), kInk);
        art::fang(c, 14, y(31), 4, 4);
    } else {
        deadEye(c, 14, y(22), 3.5f);
        deadEye(c, 27, y(22), 3.2f);
        c.fill(ellipse(18, y(32), 4, 2.2f), kInk);
    }
    if (helmet == Helmet::Steel) {
        // Canvas y grows downwards, so the rectangle keeps only the upper part of the ellipse. The
        // cut falls at y(15) = 17.1, and the band below runs from y(12) = 13.7 to 17.2, just
        // covering the raw edge. Change the two together.
        Shape cap = intersect(ellipse(31, y(21), 25, y(17)), rect(0, 0, 58, y(15)));
        c.toon(cap, kSteel, 2.5f, 0.9f);
        c.fill(rect(6, y(12), 50, 3.5f, 1.5f), darker(kSteel, 0.3f));
        for (float x : {16.0f, 31.0f, 46.0f}) c.ink(circle(x, y(9), 1.6f), lighter(kSteel, 0.5f), 1.0f);
    } else if (helmet == Helmet::Spiked) {
        // The spikes go on before the cap, which then overlaps their bases and makes them seem to
        // grow out of it.
        for (float x : {19.0f, 31.0f, 43.0f})
            c.toon(polygon({{x - 5, y(9)}, {x, y(2)}, {x + 5, y(9)}}), kGold, 2.0f, 0.3f);
        Shape cap = intersect(ellipse(31, y(22), 25, y(16)), rect(0, 0, 58, y(15)));
        c.toon(cap, kGold, 2.5f, 0.9f);
        c.fill(rect(6, y(12), 50, 3.5f, 1.5f), kGoldDeep);
    }
    return c;
}

// Builds the whole rig shared by the three slimes, which differ only in name, colour and helmet.
// The body bone holds two pictures in the order they are shown: display 0 is the living face and
// display 1 the dead one. The last number given to each bone rises from back foot to body to front
// foot, so the order must be kept.
Rig slime(const std::string& name, Rgba col, Helmet helmet) {
    Rig r(name);
    Rgba feet = darker(col, 0.45f);
    r.bone("footB", "", 11, 5, 1);
    r.show("footB", "foot_back", art::foot(15, 8, darker(feet, 0.2f)));
    r.bone("body", "", 0, 4, 2);
    r.show("body", "body", slimeBody(col, helmet, false), 0, 20);
    r.show("body", "body_dead", slimeBody(col, helmet, true), 0, 20);
    r.bone("footF", "", -11, 5, 3);
    r.show("footF", "foot", art::foot(15, 8, feet));
    r.hitBox(1, "body", 0, 19, 48, 34);

    RigMovement& run = r.movement("run", 16, true);
    run.sampled("footF", 8, [](float t) {
        // The keys repeat the bone's resting place (-11, 5) and add the swing to it, so moving the
        // bone means changing these numbers too. The lift is a quarter cycle ahead of the sideways
        // swing: at t = 0 the foot is at x = -11 and y = 8, at t = 0.25 it is at x = -7 and back
        // down at 5. The max keeps it at 5 for half of the cycle.
        return KeyValues{.x = -11 + 4 * wave(t), .y = 5 + 3 * std::max(0.0f, wave(t, 0.25f)), .display = 0};
    });
    run.sampled("footB", 8, [](float t) {
        // Same path as the front foot, half a cycle later, so one foot is down while the other is
        // lifted.
        return KeyValues{.x = 11 + 4 * wave(t, 0.5f), .y = 5 + 3 * std::max(0.0f, wave(t, 0.75f)), .display = 0};
    });
    run.sampled("body", 8, [](float t) {
        // The absolute value makes the body rise twice in a cycle, once for each foot, and the
        // doubled t gives the squash the same rhythm. At t = 0 it is low, wide and short (y 4,
        // scales 1.03 and 0.96); at t = 0.25 it is high, narrow and tall (y 5.5, scales 0.97 and
        // 1.04).
        return KeyValues{.y = 4 + 1.5f * std::fabs(wave(t)), .rotation = 3 * wave(t),
                         .scaleX = 1 + 0.03f * wave(2 * t, 0.25f), .scaleY = 1 - 0.04f * wave(2 * t, 0.25f),
                         .display = 0};
    });

    // Stomped flat: played at five times the speed, so its last key is what stays.
    RigMovement& death = r.movement("death1", 10, false);
    death.key("body", 0, {.display = 1}).key("body", 10, {.y = 0, .scaleX = 1.25f, .scaleY = 0.42f, .display = 1});
    // Display -1 shows no picture. Both feet vanish from the first key on, since the flattened
    // body would not cover them.
    death.key("footF", 0, {.display = -1}).key("footF", 10, {.display = -1});
    death.key("footB", 0, {.display = -1}).key("footB", 10, {.display = -1});
    return r;
}

// Painted from back to front: horns, head, then shell, each hiding the root of the one before. The
// eye comes last and sits left of the shell, on the dark head, which is why the dead eye is drawn
// in white.
Canvas beetleBody(bool dead) {
    Canvas c(56, 44);
    Rgba shell = hex(0x5A4FCF), headCol = hex(0x2B2440);
    // Horns rise from the head and curve forward.
    c.toon(polygon({{9, 24}, {2, 10}, {4, 3}, {10, 12}, {15, 22}}), hex(0xF1E3C8), 2.2f, 0.4f);
    c.toon(polygon({{15, 22}, {15, 8}, {19, 4}, {19, 13}, {20, 22}}), hex(0xF1E3C8), 2.2f, 0.4f);
    c.toon(circle(13, 30, 10), headCol, 2.5f, 0.8f);
    // A high-domed shell: the hero's shot, at his waist, meets its top.
    Shape body = ellipse(33, 24, 21, 18.5f);
    c.toon(body, shell, 2.5f, 1.0f);
    c.fill(intersect(body, rect(12, 24, 44, 2)), withAlpha(kInk, 0.8f));
    c.fill(intersect(body, ellipse(30, 13, 11, 4)), withAlpha(lighter(shell, 0.45f), 0.8f));
    c.fill(intersect(body, ellipse(44, 30, 6, 3)), withAlpha(lighter(shell, 0.3f), 0.6f));
    if (!dead) eye(c, 10, 29, 4, 4.8f, true);
    else deadEye(c, 10, 29, 3.5f, kWhite);
    return c;
}

Canvas beetleLegs(Rgba col) {
    Canvas c(46, 14);
    for (float x : {8.0f, 22.0f, 36.0f}) c.fill(polyline({{x, 2}, {x - 4, 7}, {x - 1, 12}}, 1.6f), col);
    return c;
}

Canvas snailFoot() {
    Canvas c(58, 18);
    Rgba col = hex(0x2EC4B6);
    c.toon(unite(rect(4, 3, 50, 12, 6), polygon({{40, 14}, {56, 15}, {46, 5}})), col, 2.5f, 0.7f);
    c.fill(rect(8, 12, 40, 2, 1), withAlpha(lighter(col, 0.4f), 0.8f));
    return c;
}

Canvas snailShell() {
    Canvas c(36, 36);
    Rgba col = hex(0xF4A261);
    c.toon(circle(18, 18, 15.5f), col, 2.5f, 1.0f);
    std::vector<Pt> spiral;
    // The angle grows by 0.42 a step and reaches 16.8 radians, a little over two and a half turns,
    // while the radius shrinks from 12 to 1.2. More steps need a smaller decrement, or the radius
    // turns negative and the spiral opens out again.
    for (int i = 0; i <= 40; ++i) {
        float a = float(i) * 0.42f, rr = 12.0f - float(i) * 0.27f;
        spiral.push_back({18 + rr * std::cos(a), 18 + rr * std::sin(a)});
    }
    c.fill(polyline(spiral, 1.3f), darker(col, 0.45f));
    return c;
}

Canvas snailHead(bool hidden) {
    Canvas c(24, 28);
    if (hidden) return c;
    Rgba col = hex(0x2EC4B6);
    c.toon(capsule({15, 24}, {6, 8}, 3), col, 2.2f, 0.4f);
    c.toon(capsule({17, 24}, {15, 10}, 2.6f), darker(col, 0.15f), 2.2f, 0.4f);
    eye(c, 6, 7, 4, 4.5f, false, 1.4f);
    eye(c, 15, 8, 3.4f, 4, false, 1.4f);
    return c;
}

Canvas caterpillarSegment(Rgba col, bool spikes) {
    Canvas c(34, 48);
    if (spikes) {
        for (int i = 0; i < 3; ++i) {
            // The middle spike reaches up to 4 and its neighbours to 9. The bases lie at 24, below
            // the top of the body circle at 18.5, so the circle painted afterwards covers where
            // the middle one ends.
            float x = 9.0f + 8.0f * float(i), top = i == 1 ? 4.0f : 9.0f;
            c.toon(polygon({{x - 4.5f, 24}, {x, top}, {x + 4.5f, 24}}), hex(0xE63946), 2.0f, 0.3f);
            c.fill(polygon({{x - 1.6f, top + 5}, {x, top}, {x + 1.6f, top + 5}}), kWhite);
        }
    }
    c.toon(ellipse(10, 44, 4, 2.5f), kInk, 1.0f, 0);
    c.toon(ellipse(24, 44, 4, 2.5f), kInk, 1.0f, 0);
    c.toon(circle(17, 32, 13.5f), col, 2.5f, 1.0f);
    c.fill(intersect(circle(17, 32, 13.5f), ring(17, 32, 9, 0.8f)), withAlpha(darker(col, 0.4f), 0.6f));
    return c;
}

Canvas caterpillarHead() {
    Canvas c(44, 50);
    Rgba col = hex(0xB5E550);
    c.fill(polyline({{22, 16}, {16, 6}, {10, 4}}, 1.5f), kInk);
    c.fill(polyline({{28, 16}, {28, 5}, {24, 1.5f + 1}}, 1.5f), kInk);
    c.toon(circle(10, 4.5f, 3.2f), kRed, 1.6f, 0.3f);
    c.toon(circle(24, 3.5f, 3.2f), kRed, 1.6f, 0.3f);
    c.toon(circle(22, 30, 17), col, 2.5f, 1.0f);
    eye(c, 14, 27, 5, 6.2f, true);
    c.fill(arc(13, 36, 6, 20, 150, 1.3f), kInk);
    art::fang(c, 10, 40, 3.5f, 3.5f);
    art::fang(c, 16, 41, 3.5f, 3.5f);
    return c;
}

}  // namespace

Rig normal1() { return slime("normal1", kPurple, Helmet::None); }
Rig normalArmor() { return slime("normal_armor", hex(0xFF8C42), Helmet::Steel); }
Rig normalArmor2() { return slime("normal_armor2", hex(0x52B788), Helmet::Spiked); }

Rig normalAttack() {
    Rig r("normal_attack");
    r.bone("legsB", "", 2, 7, 1);
    r.show("legsB", "legs_back", beetleLegs(darker(kInk, 0.0f)), 0, -3);
    r.bone("body", "", 0, 6, 2);
    r.show("body", "body", beetleBody(false), 0, 16);
    r.show("body", "body_dead", beetleBody(true), 0, 16);
    r.bone("legsF", "", -2, 7, 3);
    r.show("legsF", "legs", beetleLegs(hex(0x3B2E45)), 0, -3);
    r.hitBox(1, "body", 4, 17, 40, 34);
    // This second box lies over the head at the left end of the picture, while the first covers
    // the domed shell. Both hang on the body bone and so follow its bob and tilt.
    r.hitBox(2, "body", -15, 10, 18, 18);

    RigMovement& run = r.movement("run", 16, true);
    run.sampled("legsF", 8, [](float t) { return KeyValues{.x = -2 + 2 * wave(t), .rotation = 12 * wave(t), .display = 0}; });
    run.sampled("legsB", 8, [](float t) {
        return KeyValues{.x = 2 + 2 * wave(t, 0.5f), .rotation = 12 * wave(t, 0.5f), .display = 0};
    });
    run.sampled("body", 8, [](float t) { return KeyValues{.y = 6 + 1.2f * std::fabs(wave(t)), .rotation = 2 * wave(t), .display = 0}; });

    // Knocked on its back, legs gone under the shell.
    RigMovement& death = r.movement("death1", 10, false);
    // Turning by 180 degrees swings the picture, shown 16 above its bone, to 16 below it. Raising
    // the bone from 6 to 38 makes up for that: 38 - 16 = 22, the same height as 6 + 16 while
    // alive.
    death.key("body", 0, {.display = 1}).key("body", 10, {.y = 38, .rotation = 180, .display = 1});
    death.key("legsF", 0, {.display = -1}).key("legsF", 10, {.display = -1});
    death.key("legsB", 0, {.display = -1}).key("legsB", 10, {.display = -1});
    return r;
}

Rig normalAttack2() {
    Rig r("normal_attack2");
    r.bone("foot", "", 0, 8, 1);
    r.show("foot", "foot", snailFoot());
    // Head and shell name the foot as their parent, so their positions count from it: the shell
    // rests at 8 + 19 = 27 above the rig's origin. The keys of the shell below use the same
    // relative numbers.
    r.bone("head", "foot", -19, 8, 2);
    r.show("head", "head", snailHead(false), 0, 10);
    r.bone("shell", "foot", 7, 19, 3);
    r.show("shell", "shell", snailShell());
    r.hitBox(1, "shell", 0, 0, 28, 28);
    r.hitBox(2, "foot", 0, 0, 48, 12);

    RigMovement& run = r.movement("run", 16, true);
    run.sampled("foot", 8, [](float t) { return KeyValues{.scaleX = 1 + 0.06f * wave(t)}; });
    run.sampled("shell", 8, [](float t) { return KeyValues{.y = 19 + 1.5f * wave(t, 0.25f), .rotation = 4 * wave(t)}; });
    run.sampled("head", 8, [](float t) { return KeyValues{.rotation = 10 * wave(t, 0.1f), .display = 0}; });

    // Pulls its head in and the shell drops onto the flattened foot.
    RigMovement& death = r.movement("death1", 10, false);
    death.key("head", 0, {.display = -1}).key("head", 10, {.display = -1});
    death.key("shell", 0, {}).key("shell", 10, {.y = 10, .rotation = 20});
    death.key("foot", 0, {}).key("foot", 10, {.y = 5, .scaleX = 1.15f, .scaleY = 0.5f});
    return r;
}

Rig prick() {
    Rig r("prick");
    Rgba col = hex(0x8AC926);
    // Segments run from the tail at x = 47 to the neck at -14, and the names count the other way:
    // i = 0 is seg4 and i = 3 is seg1. Spacing of about 20 against a body 27 wide makes neighbours
    // overlap.
    const float xs[4] = {47, 27, 7, -14};
    for (int i = 0; i < 4; ++i) {
        std::string n = "seg" + std::to_string(4 - i);
        r.bone(n, "", xs[i], 16, 1 + i);
        r.show(n, n, caterpillarSegment(i % 2 ? col : darker(col, 0.12f), true), 0, 8);
    }
    r.bone("head", "", -41, 22, 6);
    r.show("head", "head", caterpillarHead(), 0, 3);
    r.hitBox(1, "head", 0, 0, 32, 38);
    // One box for the whole trunk, hung on seg2. Its centre is at 7 + 10 = 17, so with a width of
    // 64 it spans -15 to 49 and takes in the centres of all four segments. Changing xs means
    // working this out again.
    r.hitBox(2, "seg2", 10, 6, 64, 38);

    RigMovement& run = r.movement("run", 16, true);
    for (int i = 0; i < 4; ++i) {
        std::string n = "seg" + std::to_string(4 - i);
        // Each step towards the head is 0.2 of a cycle ahead, so the hump travels backwards: seg1
        // peaks at t = 0.65, seg2 at 0.85, seg3 at 0.05 of the next round and seg4 at 0.25. The
        // head, with phase 0.8, peaks at 0.45 and so leads the row.
        float x = xs[i], ph = float(i) * 0.2f;
        run.sampled(n, 8, [x, ph](float t) {
            return KeyValues{.x = x + 1.5f * wave(t, ph), .y = 16 + 3 * std::max(0.0f, wave(t, ph)),
                             .rotation = 5 * wave(t, ph + 0.25f)};
        });
    }
    run.sampled("head", 8, [](float t) { return KeyValues{.y = 22 + 2 * wave(t, 0.8f), .rotation = 4 * wave(t)}; });
    return r;
}

}  // namespace contentgen::rigs
