// Fixed and leaping hazards: the spinning saw ("sword"), the worm that rises
// from a pipe ("sewer"), the leaping fireball and fish, the cannon, and the
// goal flag ("end").
#include <cmath>

#include "CreatureArt.h"
#include "Palette.h"
#include "Rigs.h"

namespace contentgen::rigs {

using namespace palette;
using art::eye;

namespace {

constexpr float kPi = 3.14159265f;
// A sine over one turn of t, with phase in turns; a negative phase makes a part lag behind. It
// returns to its start at t = 1, which the looping movements need.
float wave(float t, float phase = 0) { return std::sin(2 * kPi * (t + phase)); }

Canvas sawBlade() {
    Canvas c(42, 42);
    // Centred on the 42 pixel canvas, as the blade turns about the picture's middle; off centre it
    // would wobble.
    c.toon(star(21, 21, 19, 15, 12), kSteel, 2.5f, 0.8f);
    c.fill(ring(21, 21, 10.5f, 1.2f), withAlpha(darker(kSteel, 0.35f), 0.9f));
    c.toon(circle(21, 21, 5.5f), kRed, 2, 0.4f);
    c.fill(circle(21, 21, 1.8f), kInk);
    return c;
}

Canvas sawBase() {
    Canvas c(56, 16);
    Shape base = rect(2.5f, 2.5f, 51, 11.5f, 3);
    c.toon(base, kIron, 2.5f, 0.5f);
    for (int i = 0; i < 6; ++i) {
        float x = 6.0f + 9.0f * float(i);
        // The last stripe starts at x 51 and would lean out to 60, past the base's right edge at
        // 53.5, so the stripes are clipped to the base.
        c.fill(intersect(base, polygon({{x, 14}, {x + 4, 14}, {x + 9, 3}, {x + 5, 3}})), kYellow);
    }
    return c;
}

Canvas wormSegment(float w, float h, Rgba col) {
    Canvas c(int(w + 6), int(h + 6));
    float cx = (w + 6) / 2;
    // A corner radius of half the width rounds the ends fully, so a segment can bend against its
    // neighbour without showing corners.
    Shape s = rect(3, 3, w, h, w / 2);
    c.toon(s, col, 2.5f, 0.8f);
    c.fill(intersect(s, rect(3, 3, w * 0.38f, h)), withAlpha(hex(0xFFB3C6), 0.85f));   // belly toward the front
    // Creases every 10 pixels, starting at 10 and stopping before h: the 38 high tail gets three,
    // the 30 high neck two.
    for (float y = 10; y < h; y += 10) c.fill(intersect(s, rect(3, y, w, 1.6f)), withAlpha(darker(col, 0.5f), 0.6f));
    (void)cx;
    return c;
}

// Both versions use the same canvas size and skull position, so swapping them moves the jaw while
// the head stays put. Horns are drawn first so that the skull covers their roots.
Canvas wormHead(bool open) {
    Canvas c(62, 48);
    Rgba col = hex(0xB5179E);
    c.toon(polygon({{44, 6}, {52, 1 + 2.0f}, {51, 12}}), hex(0xFFD166), 2, 0.3f);
    c.toon(polygon({{50, 14}, {59, 11}, {55, 22}}), hex(0xFFD166), 2, 0.3f);
    Shape skull = ellipse(34, 22, 22, 18);
    if (open) {
        Shape jaw = rotated(ellipse(24, 36, 19, 7), 30, 36, -14);
        c.toon(jaw, darker(col, 0.1f), 2.5f, 0.6f);
        // The dark throat is laid over the jaw, then the skull goes on top with a wedge cut out,
        // and the throat shows through that cut. The fangs come after both.
        c.fill(polygon({{6, 30}, {30, 24}, {30, 38}, {10, 40}}), hex(0x5C0A3A));
        c.toon(subtract(skull, polygon({{0, 30}, {30, 22}, {0, 48}})), col, 2.5f, 0.9f);
        for (float x : {12.0f, 19.0f, 26.0f}) art::fang(c, x, 27 - (26 - x) * 0.2f, 4, 5);
    } else {
        c.toon(skull, col, 2.5f, 0.9f);
        c.fill(polyline({{12, 30}, {22, 31}, {32, 29}}, 1.3f), kInk);
        art::fang(c, 18, 31, 4, 4);
    }
    eye(c, 30, 14, 6, 7, true);
    return c;
}

Canvas flame(int variant) {
    Canvas c(80, 62);
    // Variants 0, 1 and 2 give shifts of -3.5, 0 and 3.5 pixels.
    float w = float(variant - 1) * 3.5f;
    // A ball of fire trailing tongues downward: it is always seen leaping up.
    auto body = [w](float k) {
        // The scale k shrinks everything about the ball's centre at (40, 24), so the red, orange
        // and yellow layers nest. At 0.45 the 20 pixel ball becomes 9.
        Pt o{40, 24};
        auto sc = [&](Pt p) { return Pt{o.x + (p.x - o.x) * k, o.y + (p.y - o.y) * k}; };
        // Neighbouring tips take w with opposite signs, so they close in and spread: the first two
        // are 16 apart at w = 0, 9 at 3.5 and 23 at -3.5.
        std::vector<Shape> tongues = {
            taper(sc({27, 28}), sc({17 + w, 57}), 9 * k, 1.5f * k), taper(sc({36, 32}), sc({33 - w, 60}), 9 * k, 1.5f * k),
            taper(sc({45, 32}), sc({48 + w, 60}), 9 * k, 1.5f * k), taper(sc({54, 28}), sc({63 - w, 55}), 8 * k, 1.5f * k),
            taper(sc({22, 20}), sc({5 + w, 36}), 7 * k, 1.2f * k), taper(sc({58, 20}), sc({75 - w, 34}), 7 * k, 1.2f * k)};
        // The smooth join melts the tongues into the ball; a plain union would leave sharp creases
        // where they meet.
        return smoothUnite(circle(o.x, o.y, 20 * k), unite(tongues), 4 * k);
    };
    c.toon(body(1.0f), hex(0xF3413A), 2.5f, 0.3f);
    c.fill(body(0.72f), hex(0xFF9F1C));
    c.fill(body(0.45f), hex(0xFFD23F));
    c.fill(circle(36, 18, 6), withAlpha(hex(0xFFF6C8), 0.9f));
    eye(c, 33, 22, 4.5f, 5.5f, true, 1.4f);
    eye(c, 46, 22, 4, 5, true, 1.4f);
    return c;
}

Canvas fishBody() {
    Canvas c(72, 38);
    Rgba col = hex(0x3A86FF);
    Shape body = ellipse(38, 19, 33, 15.5f);
    c.toon(body, col, 2.5f, 1.0f);
    // The pale belly reaches below the body and is trimmed to it. Tail and fins are separate
    // pictures so that they can move on their own.
    c.fill(intersect(body, ellipse(32, 31, 26, 9)), withAlpha(hex(0xBDE0FE), 0.9f));
    for (float x : {40.0f, 50.0f, 60.0f}) c.fill(intersect(body, arc(x, 17, 6, -60, 60, 0.9f)), withAlpha(kInk, 0.4f));
    eye(c, 17, 15, 5.5f, 6.5f, false);
    c.fill(arc(9, 22, 5, 120, 200, 1.3f), kInk);
    return c;
}

Canvas fishFin(float w, float h, bool forked) {
    Canvas c(int(w + 6), int(h + 6));
    // The forked form has its point at the left and a notch at 65 percent of the width; the other
    // is a triangle standing on a flat base.
    Rgba col = hex(0x4CC9F0);
    Shape s = forked ? polygon({{3, (h + 6) / 2}, {w + 3, 3}, {w * 0.65f + 3, (h + 6) / 2}, {w + 3, h + 3}})
                     : polygon({{3, h + 3}, {w * 0.55f, 3}, {w + 3, h + 3}});
    c.toon(s, col, 2.2f, 0.5f);
    return c;
}

Canvas cannonBase() {
    Canvas c(52, 22);
    c.toon(polygon({{8, 4}, {44, 4}, {50, 20}, {2, 20}}), hex(0x7F5539), 2.5f, 0.7f);
    c.toon(circle(26, 13, 6.5f), kIron, 2.2f, 0.5f);
    c.fill(circle(26, 13, 2), kSteel);
    return c;
}

Canvas cannonBarrel() {
    Canvas c(46, 22);
    // The muzzle is the wider block at the left, so the barrel fires left and recoils to the
    // right.
    Shape barrel = unite(rect(6, 4, 38, 14, 7), rect(2.5f, 2.5f, 8, 17, 2));
    c.toon(barrel, kIron, 2.5f, 1.0f);
    c.fill(rect(20, 4, 3.5f, 14, 1), kGold);
    c.fill(rect(31, 4, 3.5f, 14, 1), kGold);
    c.fill(ellipse(4.5f, 11, 1.6f, 5), kInk);
    return c;
}

Canvas muzzleFlash() {
    Canvas c(30, 30);
    c.fill(star(15, 15, 14, 6, 8), withAlpha(hex(0xFF9F1C), 0.95f));
    c.fill(star(15, 15, 9, 4, 8, 22), hex(0xFFE066));
    c.fill(circle(15, 15, 4), kWhite);
    return c;
}

Canvas flagStrip(int index) {
    // Strips overlap; only the flag's outer edges get an outline, so the
    // joins do not show.
    Canvas c(28, 42);
    Rgba col = hex(0x2DC653);
    // The last strip stops at 23.5, leaving room for its 2.5 outline on the free edge. The other
    // two run to the canvas edge at 28, where the outline is cut off and no line shows at the
    // join.
    float right = index == 2 ? 23.5f : 28.0f;
    Shape s = rect(0, 2.5f, right, 37, index == 2 ? 2.0f : 0.0f);
    c.fill(grow(s, 2.5f), kInk);
    c.fill(s, col);
    c.fill(intersect(s, rect(0, 30, 28, 5)), lighter(col, 0.4f));
    c.fill(intersect(s, rect(0, 2.5f, 28, 5)), darker(col, 0.15f));
    if (index == 1) c.ink(star(12, 18, 9, 4, 5), kYellow, 1.6f);
    return c;
}

Canvas flagPole() {
    Canvas c(14, 186);
    c.toon(rect(4, 10, 6, 172, 3), hex(0xE9ECEF), 2.2f, 0.5f);
    c.toon(circle(7, 8, 5.5f), kGold, 2.2f, 0.6f);
    return c;
}

Canvas flagBase() {
    Canvas c(48, 20);
    c.toon(rect(2.5f, 2.5f, 43, 15, 4), hex(0x8D99AE), 2.5f, 0.7f);
    return c;
}

}  // namespace

Rig sword() {
    Rig r("sword");
    r.bone("blade", "", 0, 20, 1);
    r.show("blade", "blade", sawBlade());
    r.bone("base", "", 0, 8, 2);
    r.show("base", "base", sawBase());
    // Tied to the root instead of the blade, so the box stays level while the blade spins.
    r.hitBox(1, "", 0, 20, 48, 36);
    RigMovement& run = r.movement("run", 12, true);
    // A full turn of -360 looks the same as 0, so the loop restarts without a visible jump.
    run.key("blade", 0, {.rotation = 0}).key("blade", 6, {.rotation = -180}).key("blade", 12, {.rotation = -360});
    run.key("base", 0, {}).key("base", 12, {});
    return r;
}

Rig sewer() {
    Rig r("sewer");
    Rgba col = hex(0xB5179E);
    // Tail, neck and head form a chain, so each turn carries everything above it along. The neck
    // bone sits 32 up a 38 high tail and the head 26 up a 30 high neck; the overlaps hide the
    // joints when they bend.
    r.bone("tail", "", 0, 0, 1);
    r.show("tail", "tail", wormSegment(30, 38, darker(col, 0.1f)), 0, 19);
    r.bone("neck", "tail", 0, 32, 2);
    r.show("neck", "neck", wormSegment(26, 30, col), 0, 15);
    r.bone("head", "neck", 0, 26, 3);
    // The open head is shown first and so is display 0; the closed one is 1. Swapping these calls
    // would invert the bite.
    r.show("head", "head_open", wormHead(true), -6, 17);
    r.show("head", "head", wormHead(false), -6, 17);
    r.hitBox(1, "head", -6, 17, 46, 34);
    // Spans y 2 to 58, the 32 + 26 pixels of tail and neck together. It turns with the tail but
    // does not follow the neck's own bend, while box 1 moves with the head.
    r.hitBox(2, "tail", 0, 30, 26, 56);

    RigMovement& run = r.movement("run", 24, true);
    run.sampled("tail", 8, [](float t) { return KeyValues{.rotation = 5 * wave(t)}; });
    // The neck trails the tail by 0.15 of a cycle, so the sway travels up the body.
    run.sampled("neck", 8, [](float t) { return KeyValues{.rotation = 8 * wave(t, -0.15f)}; });
    // The head sways and the jaw snaps shut twice a cycle.
    run.key("head", 0, {.rotation = 0, .display = 0})
        .key("head", 6, {.rotation = -5, .display = 0})
        .key("head", 8, {.rotation = -4, .display = 1})
        .key("head", 12, {.rotation = 0, .display = 0})
        .key("head", 18, {.rotation = 5, .display = 0})
        .key("head", 20, {.rotation = 4, .display = 1})
        .key("head", 24, {.rotation = 0, .display = 0});
    return r;
}

Rig jumpFire() {
    Rig r("jump_fire");
    r.bone("flame", "", 0, 31, 1);
    for (int i = 0; i < 3; ++i) r.show("flame", "flame" + std::to_string(i + 1), flame(i));
    r.hitBox(1, "flame", 0, 2, 50, 46);
    RigMovement& run = r.movement("run", 12, true);
    for (int f = 0; f <= 12; f += 2) {
        float t = float(f) / 12.0f;
        // A key every 2 frames steps the pictures 0, 1, 2, 0, 1, 2, 0, so the loop ends on the one
        // it began with; another length could break that. Width and height change in opposite
        // directions, a slight squash and stretch.
        run.key("flame", f, {.scaleX = 1 + 0.04f * wave(t), .scaleY = 1 - 0.05f * wave(t), .display = (f / 2) % 3});
    }
    return r;
}

// All four parts hang from the root, so body motion does not carry the tail or fins. Depth runs
// from tail to back fin, body and front fin, which lets the body cover the roots of the first two.
Rig jumpWater() {
    Rig r("jump_water");
    r.bone("tail", "", 30, 22, 1);
    // The offset of 13 puts the narrow end of the tail almost on the bone, so the tail sweeps from
    // where it meets the body.
    r.show("tail", "tail", fishFin(24, 30, true), 13, 0);
    r.bone("fin", "", 4, 33, 2);
    r.show("fin", "fin", fishFin(20, 9, false), 0, 4);
    r.bone("body", "", -4, 22, 3);
    r.show("body", "body", fishBody());
    r.bone("finF", "", -4, 14, 4);
    r.show("finF", "fin_front", fishFin(12, 10, false), 4, -2);
    r.hitBox(1, "body", 0, 0, 60, 28);
    RigMovement& run = r.movement("run", 16, true);
    run.sampled("tail", 8, [](float t) { return KeyValues{.rotation = 20 * wave(t)}; });
    // The rise and the tilt run a quarter cycle apart, so the body rocks as it bobs instead of
    // moving stiffly.
    run.sampled("body", 8, [](float t) { return KeyValues{.y = 22 + wave(t, 0.25f), .rotation = 3 * wave(t, 0.5f)}; });
    run.sampled("fin", 8, [](float t) { return KeyValues{.rotation = 6 * wave(t, 0.3f)}; });
    run.sampled("finF", 8, [](float t) { return KeyValues{.rotation = -25 * wave(t, 0.1f)}; });
    return r;
}

Rig batteryAttack() {
    Rig r("battery_attack");
    r.bone("barrel", "", 6, 27, 1);
    r.show("barrel", "barrel", cannonBarrel(), -9, 0);
    // A child of the barrel, so it moves with the recoil. At 36 to the left it overlaps the
    // muzzle.
    r.bone("flash", "barrel", -36, 0, 3);
    r.show("flash", "flash", muzzleFlash());
    // Hides the flash in the rest pose, before any movement plays. The bone must be added first,
    // since the result of the lookup is used directly.
    r.findBone("flash")->display = -1;
    r.bone("base", "", 2, 11, 2);
    r.show("base", "base", cannonBase());
    r.hitBox(1, "", 0, 18, 50, 34);
    // At rest on the first frame; a shot kicks the barrel back and flashes.
    RigMovement& fire = r.movement("fire", 24, false);
    // Back 6 pixels in 3 frames, then 13 frames to return: a sharp kick and a slow recovery. The
    // shortening to 0.92 adds to the kick.
    fire.key("barrel", 0, {.x = 6, .scaleX = 1})
        .key("barrel", 3, {.x = 12, .scaleX = 0.92f})
        .key("barrel", 16, {.x = 6, .scaleX = 1})
        .key("barrel", 24, {.x = 6});
    // With no tween on the first key, the flash stays hidden until frame 2 instead of blending in.
    // The key at frame 6 likewise holds its size and opacity until the flash vanishes at frame 9.
    fire.key("flash", 0, {.display = -1, .tween = false})
        .key("flash", 2, {.scaleX = 0.7f, .scaleY = 0.7f, .display = 0})
        .key("flash", 6, {.scaleX = 1.2f, .scaleY = 1.2f, .opacity = 160, .display = 0, .tween = false})
        .key("flash", 9, {.display = -1})
        .key("flash", 24, {.display = -1});
    // The base dips to 0.94 of its height at frame 4, just after the barrel's furthest point, as
    // if taking the shock.
    fire.key("base", 0, {}).key("base", 4, {.scaleY = 0.94f}).key("base", 12, {}).key("base", 24, {});
    return r;
}

// The only rig here without a hit box. The three strips are chained from the pole, so each
// inherits the turns of those before it.
Rig goal() {
    Rig r("end");
    r.bone("base", "", 0, 9, 1);
    r.show("base", "base", flagBase());
    r.bone("pole", "", -20, 95, 2);
    r.show("pole", "pole", flagPole());
    r.bone("flag1", "pole", 3, 60, 3);
    r.show("flag1", "flag1", flagStrip(0), 13, 0);
    // Strips are 28 wide but set 22 apart; the 6 pixel overlap keeps gaps from opening when they
    // turn.
    r.bone("flag2", "flag1", 22, 0, 4);
    r.show("flag2", "flag2", flagStrip(1), 13, 0);
    r.bone("flag3", "flag2", 22, 0, 5);
    r.show("flag3", "flag3", flagStrip(2), 13, 0);
    RigMovement& run = r.movement("run", 30, true);
    // The swing grows from 5 to 9 to 12 degrees and each strip lags the one before by 0.15 of a
    // cycle, so a ripple runs from the pole to the free edge.
    run.sampled("flag1", 6, [](float t) { return KeyValues{.rotation = 5 * wave(t)}; });
    run.sampled("flag2", 6, [](float t) { return KeyValues{.rotation = 9 * wave(t, -0.15f)}; });
    run.sampled("flag3", 6, [](float t) { return KeyValues{.rotation = 12 * wave(t, -0.3f)}; });
    run.key("base", 0, {}).key("base", 30, {});
    run.key("pole", 0, {}).key("pole", 30, {});
    return r;
}

}  // namespace contentgen::rigs
