// The hero: a round-headed kid in a teal cap, yellow shirt, blue trousers,
// red scarf and a small backpack, facing left. Two-part legs so the run
// cycles its knees.
#include <cmath>

#include "Palette.h"
#include "Rigs.h"

namespace contentgen::rigs {

using namespace palette;

namespace {

constexpr float kPi = 3.14159265f;
const Rgba kCap = hex(0x16B3A6);
const Rgba kShirt = hex(0xFFC93C);
const Rgba kPants = hex(0x3D6BD9);
const Rgba kBoot = hex(0x7A4A2A);
const Rgba kHair = hex(0xEE7A2C);
const Rgba kScarf = hex(0xE8413C);

// Both expressions share one canvas size and one outline. Only the eye, brow and mouth depend on
// dead, so swapping the two pictures in hero() does not move the head. Shapes are painted in
// order, later ones covering earlier ones, and y grows downward here.
Canvas head(bool dead) {
    Canvas c(44, 44);
    float cx = 22, cy = 25;
    c.toon(ellipse(33, 17, 8, 8.5f), kHair, 2.5f, 0.7f);   // hair at the back
    c.toon(circle(cx + 10.5f, cy + 2, 4.5f), kSkin, 2.2f, 0.4f);   // ear
    c.toon(circle(cx, cy, 15), kSkin, 2.5f, 0.6f);
    // Painted after the face circle, which would otherwise hide it: its centre is about 10.7 from
    // the face centre, and with its radius of 2.2 it lies inside the face radius of 15.
    c.fill(circle(cx + 10.5f, cy + 2, 2.2f), darker(kSkin, 0.25f));
    // Cap: a dome over the top and a visor to the front.
    Shape dome = intersect(circle(cx + 1, cy - 1, 16.5f), rect(0, 0, 44, cy - 4));
    // The rectangle ends at y 21, so only the part of the circle above that line is kept and the
    // face below stays free.
    c.toon(dome, kCap, 2.5f, 0.8f);
    c.toon(ellipse(cx - 14, cy - 5.5f, 10, 3.4f), darker(kCap, 0.2f), 2.2f, 0.3f);
    c.fill(rect(cx - 13, cy - 8, 29, 3.5f, 1.5f), lighter(kCap, 0.35f));
    c.toon(polygon({{cx + 8, cy - 6}, {cx + 17, cy - 8}, {cx + 14, cy - 1}}), kHair, 2, 0.3f);   // tuft
    // Nose, cheek, eye and mouth on the left side of the face.
    c.toon(circle(cx - 14.5f, cy + 3, 3.2f), kSkin, 2.0f, 0.3f);
    c.fill(ellipse(cx - 4, cy + 7, 3.2f, 2), withAlpha(kPink, 0.55f));
    float ex = cx - 8, ey = cy + 0.5f;
    if (!dead) {
        c.ink(ellipse(ex, ey, 4.2f, 5.6f), kWhite, 1.6f);
        // The pupil sits 1.6 left of the eye's centre so that he looks the way he faces. Its left
        // edge is 3.9 from that centre, just inside the white's 4.2.
        c.fill(ellipse(ex - 1.6f, ey + 0.5f, 2.3f, 3.3f), kInk);
        c.fill(circle(ex - 0.8f, ey - 1.2f, 0.95f), kWhite);
        c.fill(capsule({ex - 5, ey - 7.5f}, {ex + 3, ey - 8.5f}, 1.3f), kInk);
        c.fill(arc(cx - 9, cy + 7, 4.5f, 25, 120, 1.1f), kInk);
    } else {
        // Crossed-out eye, bold enough to read at phone size.
        c.fill(capsule({ex - 5, ey - 3.5f}, {ex + 5, ey + 6.5f}, 2.2f), kInk);
        c.fill(capsule({ex - 5, ey + 6.5f}, {ex + 5, ey - 3.5f}, 2.2f), kInk);
        c.ink(ellipse(cx - 6, cy + 11, 3.2f, 3.6f), hex(0xB3262F), 1.4f);
    }
    return c;
}

// The backpack goes first so that the shirt covers its left part. It spans x 19 to 30 and the
// shirt x 5 to 25, which leaves a strip showing behind his back.
Canvas torso() {
    Canvas c(32, 32);
    c.toon(rect(19, 6, 11, 19, 4), kBrown, 2.5f, 0.6f);   // backpack
    c.toon(rect(5, 2, 20, 27, 7), kShirt, 2.5f, 0.8f);
    c.fill(capsule({20, 5}, {11, 21}, 1.6f), kBrown);    // strap
    c.ink(rect(5, 23, 20, 5, 2), hex(0x6B3E22), 1.2f);  // belt
    c.ink(rect(8, 23.5f, 5, 4, 1), kGold, 0.8f);
    return c;
}

// The sleeve is painted last because it reaches down to y 15 and must cover the top of the bare
// arm, which starts at about y 8.4. The colours are parameters so that the front and back arms
// share one drawing.
Canvas arm(Rgba sleeve, Rgba skin) {
    Canvas c(14, 30);
    c.toon(capsule({7, 12}, {7, 21}, 3.6f), skin, 2.2f, 0.4f);
    c.toon(circle(7, 23.5f, 4.6f), skin, 2.2f, 0.5f);
    c.toon(capsule({7, 5}, {7, 10}, 5), sleeve, 2.2f, 0.6f);
    return c;
}

Canvas thigh(Rgba pants) {
    Canvas c(14, 24);
    c.toon(capsule({7, 5}, {7, 18}, 5.2f), pants, 2.2f, 0.5f);
    return c;
}

// The leg's axis is at x 12, y 4 instead of the middle, leaving room for a toe that points left.
// That is 2 right of and 8 above the canvas centre, which the offset -2, -8 in hero() mirrors, so
// change the two together.
Canvas shin(Rgba pants, Rgba boot) {
    Canvas c(20, 24);
    c.toon(capsule({12, 4}, {12, 13}, 4.4f), pants, 2.2f, 0.5f);
    // Joined into one shape before painting, so the outline runs around the whole boot and not
    // between toe and foot.
    Shape shoe = unite(rect(3, 13, 15, 8.5f, 4), circle(6, 17, 4.2f));
    c.toon(shoe, boot, 2.2f, 0.6f);
    c.fill(rect(3.5f, 19.5f, 14, 2, 1), darker(boot, 0.5f));
    return c;
}

Canvas scarf() {
    Canvas c(26, 12);
    c.toon(polygon({{2, 3}, {9, 1.5f}, {16, 3.5f}, {24, 2}, {21, 6}, {24, 10}, {15, 8.5f}, {8, 10}, {2, 8}}), kScarf,
           2.2f, 0.5f);
    return c;
}

}  // namespace

// Builds the rig in two stages: first the bones with their pictures, each parent before its
// children, then the movements that key those bones by name. The last number given to bone() runs
// from 1 for the back arm through 4 for the body to 9 for the front arm.
Rig hero() {
    Rig r("hero");
    // The far limbs use darker shades of the same colours, so they stay readable where they cross
    // the near ones.
    Rgba backSleeve = darker(kShirt, 0.18f), backSkin = darker(kSkin, 0.15f), backPants = darker(kPants, 0.2f);

    r.bone("body", "", 0, 32, 4);
    r.show("body", "torso", torso(), 0, 14);
    r.bone("head", "body", -1, 27, 6);
    r.show("head", "head", head(false), 0, 13);
    // Second picture on the head bone, so it is display 1 and the living head is display 0. The
    // head keys below rely on this order.
    r.show("head", "head_dead", head(true), 0, 13);
    r.bone("scarf", "body", 3, 26, 5);
    r.show("scarf", "scarf", scarf(), 10, -2);
    r.bone("armB", "body", 4, 24, 1);
    r.show("armB", "arm_back", arm(backSleeve, backSkin), 0, -10);
    r.bone("thighB", "body", 3, 2, 2);
    r.show("thighB", "thigh_back", thigh(backPants), 0, -8);
    // The knee lies 16 below the hip. The shin hangs from the thigh, so its angles are relative to
    // the thigh and not to the body.
    r.bone("shinB", "thighB", 0, -16, 2);
    r.show("shinB", "shin_back", shin(backPants, darker(kBoot, 0.2f)), -2, -8);
    r.bone("thighF", "body", -4, 2, 7);
    r.show("thighF", "thigh", thigh(kPants), 0, -8);
    r.bone("shinF", "thighF", 0, -16, 7);
    r.show("shinF", "shin", shin(kPants, kBoot), -2, -8);
    r.bone("armF", "body", -2, 24, 9);
    r.show("armF", "arm", arm(kShirt, kSkin), 0, -10);

    const char* all[] = {"body", "head", "scarf", "armB", "thighB", "shinB", "thighF", "shinF", "armF"};
    // Call this after a movement's own keys are in place: it fills in only bones that have no
    // track yet, with a default key at frame 0 and another at the movement's duration.
    auto rest = [&](RigMovement& m) {
        // Every bone gets a track, so no pose leaks from the movement before.
        for (const char* b : all) {
            bool has = false;
            for (auto& t : m.tracks) has = has || t.bone == b;
            if (!has) m.key(b, 0, {}).key(b, m.duration, {});
        }
    };

    // Each movement is finished before the next one is requested, so no reference has to survive
    // the rig's list growing. Keep that order when adding movements.
    RigMovement& stand = r.movement("stand", 60, true);
    // The squared sine only lowers the body, between 32 and 31.2, and repeats when t grows by 1,
    // so the breathing loop closes without a jump. Body keys repeat the bone's own height of 32.
    stand.sampled("body", 4, [](float t) { return KeyValues{.y = 32 - 0.8f * std::sin(t * kPi) * std::sin(t * kPi)}; });
    stand.sampled("head", 4, [](float t) { return KeyValues{.rotation = 2.0f * std::sin(2 * kPi * t), .display = 0}; });
    stand.sampled("armF", 4, [](float t) { return KeyValues{.rotation = 4.0f + 3.0f * std::sin(2 * kPi * t)}; });
    stand.sampled("armB", 4, [](float t) { return KeyValues{.rotation = -4.0f - 3.0f * std::sin(2 * kPi * t)}; });
    stand.sampled("scarf", 4, [](float t) { return KeyValues{.rotation = 8.0f + 6.0f * std::sin(2 * kPi * t)}; });
    stand.key("thighF", 0, {.rotation = 4}).key("thighF", 60, {.rotation = 4});
    stand.key("thighB", 0, {.rotation = -4}).key("thighB", 60, {.rotation = -4});
    stand.key("shinF", 0, {.rotation = -4}).key("shinF", 60, {.rotation = -4});
    stand.key("shinB", 0, {.rotation = 4}).key("shinB", 60, {.rotation = 4});
    rest(stand);

    RigMovement& run = r.movement("run", 20, true);
    // Swings the thigh between -36 and 36 degrees, with one full stride for each step of 1 in t.
    auto leg = [](float t) { return 36.0f * std::sin(2 * kPi * t); };
    // The knee folds while the leg swings forward and straightens under the body.
    auto knee = [](float t) { return -(10.0f + 62.0f * std::max(0.0f, std::cos(2 * kPi * t))); };
    run.sampled("thighF", 8, [&](float t) { return KeyValues{.rotation = leg(t)}; });
    run.sampled("shinF", 8, [&](float t) { return KeyValues{.rotation = knee(t)}; });
    // Half a cycle later than the front leg, which gives exactly the opposite thigh angle. The
    // back shin must use the same shift or its knee would fold at the wrong moment.
    run.sampled("thighB", 8, [&](float t) { return KeyValues{.rotation = leg(t + 0.5f)}; });
    run.sampled("shinB", 8, [&](float t) { return KeyValues{.rotation = knee(t + 0.5f)}; });
    // Each arm swings against the leg on its own side, at nine tenths of its angle, so 32.4
    // degrees at most.
    run.sampled("armF", 8, [&](float t) { return KeyValues{.rotation = -0.9f * leg(t)}; });
    run.sampled("armB", 8, [&](float t) { return KeyValues{.rotation = -0.9f * leg(t + 0.5f)}; });
    run.sampled("body", 8, [](float t) {
        // The absolute value gives two rises per stride, one per step: the body reaches 34.5 at t
        // 0.25 and 0.75, when the legs are furthest apart.
        return KeyValues{.y = 32 + 2.5f * std::fabs(std::sin(2 * kPi * t)), .rotation = -9};
    });
    run.sampled("head", 8, [](float t) { return KeyValues{.rotation = 6 + 2 * std::sin(4 * kPi * t), .display = 0}; });
    run.sampled("scarf", 8, [](float t) { return KeyValues{.rotation = 2 + 12 * std::sin(4 * kPi * t)}; });

    RigMovement& up = r.movement("jumpup", 6, false);
    up.key("body", 0, {.y = 32, .rotation = -4}).key("body", 6, {.y = 33, .rotation = -6});
    up.key("head", 0, {.rotation = -2, .display = 0}).key("head", 6, {.rotation = -8, .display = 0});
    up.key("thighF", 0, {.rotation = 30}).key("thighF", 6, {.rotation = 72});
    up.key("shinF", 0, {.rotation = -40}).key("shinF", 6, {.rotation = -95});
    up.key("thighB", 0, {.rotation = -10}).key("thighB", 6, {.rotation = -28});
    up.key("shinB", 0, {.rotation = -10}).key("shinB", 6, {.rotation = -18});
    up.key("armF", 0, {.rotation = 25}).key("armF", 6, {.rotation = 35});
    up.key("armB", 0, {.rotation = -120}).key("armB", 6, {.rotation = -165});
    up.key("scarf", 0, {.rotation = 25}).key("scarf", 6, {.rotation = 40});

    RigMovement& down = r.movement("jumpdown", 6, false);
    // Body, head, arms, back leg and scarf open on the values that jumpup ends with, for example
    // -165 for the back arm. Change both ends together or the pose will snap at the top of the
    // jump.
    down.key("body", 0, {.y = 33, .rotation = -6}).key("body", 6, {.y = 32, .rotation = 0});
    down.key("head", 0, {.rotation = -8, .display = 0}).key("head", 6, {.rotation = 4, .display = 0});
    down.key("thighF", 0, {.rotation = 60}).key("thighF", 6, {.rotation = 22});
    down.key("shinF", 0, {.rotation = -80}).key("shinF", 6, {.rotation = -18});
    down.key("thighB", 0, {.rotation = -28}).key("thighB", 6, {.rotation = -16});
    down.key("shinB", 0, {.rotation = -18}).key("shinB", 6, {.rotation = -24});
    down.key("armF", 0, {.rotation = 35}).key("armF", 6, {.rotation = 68});
    down.key("armB", 0, {.rotation = -165}).key("armB", 6, {.rotation = -105});
    down.key("scarf", 0, {.rotation = 40}).key("scarf", 6, {.rotation = -30});

    // Dead from the first frame (the result screen shows that one, so it
    // must not read as a jump): crossed eyes, head thrown back, body keeled
    // over, arms flung wide and knees buckled; then a hop and a fall out of
    // the picture.
    RigMovement& dead = r.movement("dead", 48, false);
    // Display 1 is set on both keys, so the crossed-out eye stays for the whole movement.
    dead.key("head", 0, {.rotation = -24, .display = 1}).key("head", 48, {.rotation = -16, .display = 1});
    // The hop lifts the body 16 by frame 12, then it drops 88 over the remaining 36 frames. The
    // other bones hang from the body and go with it.
    dead.key("body", 0, {.y = 32, .rotation = -16})
        .key("body", 12, {.y = 48, .rotation = -8})
        .key("body", 48, {.y = -40, .rotation = 8});
    dead.key("armF", 0, {.rotation = 95}).key("armF", 6, {.rotation = 60}).key("armF", 12, {.rotation = 55})
        .key("armF", 48, {.rotation = 45});
    dead.key("armB", 0, {.rotation = -100}).key("armB", 6, {.rotation = -130}).key("armB", 12, {.rotation = -165})
        .key("armB", 48, {.rotation = -150});
    dead.key("thighF", 0, {.rotation = 44}).key("thighF", 48, {.rotation = 34});
    dead.key("shinF", 0, {.rotation = -62}).key("shinF", 48, {.rotation = -40});
    dead.key("thighB", 0, {.rotation = -8}).key("thighB", 48, {.rotation = -34});
    dead.key("shinB", 0, {.rotation = -58}).key("shinB", 48, {.rotation = -40});
    dead.key("scarf", 0, {.rotation = 100}).key("scarf", 48, {.rotation = 80});
    return r;
}

}  // namespace contentgen::rigs
