/*
 * Draws the pickups, shots and lifts as vector shapes on small canvases and adds them to a sprite
 * sheet. Each animated drawing is a function of a frame counted from 0; addPickups calls it for
 * each frame and numbers the pictures from 1. Coordinates are pixels of that picture's own canvas,
 * with y growing downwards. Later calls paint over earlier ones, so the order of the calls is the
 * stacking order.
 */
#include "PickupArt.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Palette.h"

namespace contentgen::art {

using namespace palette;

namespace {

constexpr float kPi = 3.14159265f;

// The number is padded to four digits: "gold/gold" and 1 give "gold/gold0001.png". Names longer
// than 63 characters are cut off by the buffer.
std::string numbered(const std::string& prefix, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%04d.png", prefix.c_str(), i);
    return buf;
}

// A four-pointed twinkle.
Shape twinkle(float cx, float cy, float r) {
    return unite(polygon({{cx - r, cy}, {cx - r * 0.18f, cy - r * 0.18f}, {cx, cy - r}, {cx + r * 0.18f, cy - r * 0.18f},
                          {cx + r, cy}, {cx + r * 0.18f, cy + r * 0.18f}, {cx, cy + r}, {cx - r * 0.18f, cy + r * 0.18f}}),
                 circle(cx, cy, r * 0.16f));
}

}  // namespace

Canvas coin(int frame) {
    // Half a turn, from full face to edge and back, so frame 5 leads into frame 0 again. Frame 3,
    // at 0.08, falls under the limit below and is drawn as a plain edge. The frame must not be
    // negative, because it indexes this table.
    static const float widths[6] = {1.0f, 0.72f, 0.3f, 0.08f, 0.3f, 0.72f};
    Canvas c(44, 46);
    float k = widths[frame % 6], cx = 22, cy = 23;
    if (k < 0.15f) {
        c.toon(rect(cx - 3.5f, cy - 19, 7, 38, 3.5f), kGoldDeep, 2.5f, 0.5f);
        c.fill(rect(cx - 1.2f, cy - 15, 2.4f, 30, 1.2f), lighter(kGold, 0.4f));
        return c;
    }
    // The rim behind shows the coin's thickness while it turns.
    float side = (1.0f - k) * 4.0f;
    // At width 0.72 the rim is moved 1.12 pixels to the right, at 0.3 it is 2.8; the full face has
    // no offset and skips it.
    if (side > 0.5f) c.ink(ellipse(cx + side, cy, 17 * k, 19.5f), kGoldDeep, 2.5f);
    Shape face = ellipse(cx, cy, 17 * k, 19.5f);
    c.toon(face, kGold, 2.5f, 0.9f);
    c.fill(subtract(ellipse(cx, cy, 13.5f * k, 16), ellipse(cx, cy, 11.5f * k, 14)), withAlpha(kGoldDeep, 0.85f));
    // The star is squeezed about the coin's centre by the same factor as the face, so it turns
    // with it.
    c.ink(scaled(star(cx, cy + 0.5f, 8.5f, 3.8f, 5), cx, cy, k, 1), hex(0xFFE98A), 1.6f);
    return c;
}

Canvas heart(int frame) {
    // The second half mirrors the first, so the beat shrinks to 0.86 and swells back without a
    // jump when it loops.
    static const float beat[6] = {1.0f, 0.95f, 0.89f, 0.86f, 0.89f, 0.95f};
    Canvas c(44, 46);
    float s = 38 * beat[frame % 6];
    // The namespace is needed: a plain `heart` would find this drawing function instead of the
    // shape helper.
    Shape h = contentgen::heart(22, 23, s);
    c.toon(h, kRed, 2.5f, 1.0f);
    c.fill(rotated(ellipse(14.5f, 15.5f, 3.8f * beat[frame % 6], 2.4f), 14.5f, 15.5f, -40), Rgba{1, 1, 1, 0.85f});
    return c;
}

Canvas lifeHeart() {
    Canvas c(50, 46);
    for (float side : {-1.0f, 1.0f}) {
        // `side` mirrors both offsets and angles, so one description gives both wings. They are
        // painted before the heart, which covers their inner ends.
        float wx = 25 + side * 16;
        Shape wing = unite({rotated(ellipse(wx, 18, 9, 5), wx, 18, side * -25),
                            rotated(ellipse(wx + side * 2, 24, 8, 4.2f), wx + side * 2, 24, side * -10),
                            rotated(ellipse(wx, 29, 6, 3.5f), wx, 29, side * 10)});
        c.toon(wing, hex(0xFFFFFF), 2.2f, 0.6f);
    }
    c.toon(contentgen::heart(25, 24, 32), kPink, 2.5f, 1.0f);
    Shape plus = unite(rect(22.5f, 15, 5, 16, 2), rect(17, 20.5f, 16, 5, 2));
    c.ink(plus, kWhite, 1.5f);
    return c;
}

Canvas starPickup(int frame) {
    Canvas c(48, 48);
    // Six frames make one full circle, so frame 6 would equal frame 0. Tilt follows the sine and
    // size the cosine: frame 1 leans 6.9 degrees and is 2 percent larger.
    float ph = 2 * kPi * float(frame % 6) / 6.0f;
    float rot = 8.0f * std::sin(ph), s = 1.0f + 0.04f * std::cos(ph);
    float cx = 24, cy = 25;
    Shape st = grow(star(cx, cy, 18 * s, 8.5f * s, 5, rot), 2.0f);
    c.toon(st, kYellow, 2.5f, 1.0f);
    // Eyes and mouth turn about the star's centre, not their own, so the face stays in place on
    // the tilting star.
    Shape eyes = unite(rotated(ellipse(cx - 4, cy - 1, 1.8f, 3), cx, cy, rot),
                       rotated(ellipse(cx + 4, cy - 1, 1.8f, 3), cx, cy, rot));
    c.fill(eyes, kInk);
    c.fill(rotated(arc(cx, cy + 2.5f, 3.5f, 20, 160, 0.9f), cx, cy, rot), kInk);
    c.fill(twinkle(39, 9, 5.5f + 1.5f * std::sin(ph)), kWhite);
    return c;
}

Canvas clockPickup(int frame) {
    Canvas c(46, 48);
    float cx = 23, cy = 27;
    for (float side : {-1.0f, 1.0f}) {
        c.toon(rotated(capsule({cx + side * 9, cy + 14}, {cx + side * 12, cy + 19}, 2.2f), cx, cy, 0), kIron, 2, 0);
        c.toon(circle(cx + side * 12, cy - 15, 6), kYellow, 2.5f, 0.8f);
    }
    c.toon(circle(cx, cy, 17), kBlue, 2.5f, 0.8f);
    c.ink(circle(cx, cy, 12.5f), kWhite, 1.5f);
    for (int i = 0; i < 12; ++i) {
        Pt p = polar({cx, cy}, 10, float(i) * 30.0f);
        // Every third mark is larger: the ones at 12, 3, 6 and 9.
        c.fill(circle(p.x, p.y, i % 3 == 0 ? 1.4f : 0.7f), kInk);
    }
    // The hand starts straight up and moves 60 degrees per frame, one round in six frames. The
    // hour hand below stays fixed at ten o'clock.
    float minute = -90.0f + float(frame % 6) * 60.0f;
    c.fill(capsule({cx, cy}, polar({cx, cy}, 9.5f, minute), 1.3f), kInk);
    c.fill(capsule({cx, cy}, polar({cx, cy}, 6, -150), 1.6f), kInk);
    c.fill(circle(cx, cy, 2.2f), kRed);
    return c;
}

Canvas gem(int frame, Rgba col) {
    Canvas c(42, 42);
    Pt tl{12, 8}, tr{30, 8}, ml{4, 16}, mr{38, 16}, bottom{21, 37};
    Shape outline = polygon({tl, tr, mr, bottom, ml});
    c.ink(outline, col, 2.5f);
    Rgba light = lighter(col, 0.45f), deep = darker(col, 0.35f), deeper = darker(col, 0.55f);
    // Facets: crown, table and pavilion, lit from the top left.
    c.fill(polygon({tl, {17, 16}, ml}), light);
    c.fill(polygon({tl, tr, {25, 16}, {17, 16}}), lighter(col, 0.7f));
    c.fill(polygon({tr, mr, {25, 16}}), col);
    c.fill(polygon({ml, {17, 16}, bottom}), col);
    c.fill(polygon({{17, 16}, {25, 16}, bottom}), deep);
    c.fill(polygon({{25, 16}, mr, bottom}), deeper);
    Shape edges = unite({capsule(ml, mr, 0.6f), capsule({17, 16}, bottom, 0.6f), capsule({25, 16}, bottom, 0.6f),
                         capsule(tl, {17, 16}, 0.6f), capsule(tr, {25, 16}, 0.6f)});
    // Clipping to the outline keeps the round ends of the lines from sticking out of the stone.
    c.fill(intersect(edges, outline), withAlpha(kInk, 0.45f));
    int f = frame % 7;
    // In frames 0 to 4 a twinkle crosses from (8, 12) to (32, 24), growing from radius 4 to 7 and
    // back. Frames 5 and 6 show a fading gleam instead.
    if (f < 5) {
        float t = float(f) / 4.0f;
        float sx = 8 + 24 * t, sy = 12 + 12 * t;
        c.fill(twinkle(sx, sy, 4.0f + 3.0f * std::sin(t * kPi)), kWhite);
    } else {
        c.fill(intersect(outline, ellipse(16, 13, 5, 3)), Rgba{1, 1, 1, f == 5 ? 0.6f : 0.35f});
    }
    return c;
}

Canvas tileLight(int frame) {
    Canvas c(52, 52);
    if (frame >= 4) return c;   // the glint has passed: nothing over the brick
    // The band's centre moves 21 pixels per frame: -6, 15, 36, 57, so it enters from the left and
    // leaves on the right.
    float t = -6.0f + 21.0f * float(frame);
    Shape band = rotated(rect(t - 8, -30, 16, 112), t, 26, 35);
    Paint soft = [t](float x, float y) {
        // 0.819 and 0.574 are the cosine and sine of 35 degrees, so they must change together with
        // the band's angle. The opacity is 0.85 on the centre line and 0.13 at 8 pixels from it.
        float d = std::fabs((x - t) * 0.819f + (y - 26) * -0.574f);
        return Rgba{1, 1, 0.92f, std::max(0.0f, 0.85f - d * 0.09f)};
    };
    c.fill(intersect(band, rect(2, 2, 48, 48, 4)), soft);
    return c;
}

// The hero's shot: a fireball in a wide glow. The picture is the shot's box,
// so its height is what lets a shot at the hero's waist meet a low walker.
Canvas bullet() {
    Canvas c(32, 30);
    // Two see-through ellipses, the wider one fainter, make the glow fade outwards.
    c.fill(ellipse(17, 15, 15, 14), Rgba{1.0f, 0.55f, 0.15f, 0.22f});
    c.fill(ellipse(18, 15, 12, 10.5f), Rgba{1.0f, 0.6f, 0.2f, 0.35f});
    Shape body = unite(taper({3, 15}, {19, 15}, 1.5f, 7.5f), ellipse(21, 15, 8.5f, 7.5f));
    c.ink(body, hex(0xFF7A1A), 1.6f);
    c.fill(taper({8, 15}, {20, 15}, 0.8f, 4.5f), hex(0xFFC23D));
    c.fill(ellipse(22, 14.5f, 5, 4), hex(0xFFF6C8));
    return c;
}

Canvas bulletPowerup() {
    Canvas c(40, 40);
    c.toon(circle(20, 20, 16), hex(0x4361EE), 2.5f, 0.9f);
    c.fill(ring(20, 20, 12.5f, 1.2f), withAlpha(kWhite, 0.7f));
    Canvas b = bullet();
    c.draw(b, 20 - 16 * 0.9f, 20 - 15 * 0.9f + 0.5f);
    c.ink(unite(rect(27.5f, 5, 3, 10, 1), rect(24, 8.5f, 10, 3, 1)), kWhite, 1.3f);
    return c;
}

Canvas batteryBullet() {
    Canvas c(38, 32);
    Shape fins = polygon({{27, 6}, {36, 3}, {36, 29}, {27, 26}});
    // The fins come first so that the body covers their front edge. The eye is on the left, so the
    // shot faces left.
    c.toon(fins, hex(0xC0392B), 2.5f, 0.5f);
    Shape body = rect(3, 4, 29, 24, 12);
    c.toon(body, kIron, 2.5f, 1.0f);
    c.fill(rect(22, 4.5f, 4, 23, 1), withAlpha(kRed, 0.9f));
    c.ink(ellipse(11, 14, 4.5f, 5), kWhite, 1.5f);
    c.fill(circle(9.5f, 14.5f, 2.2f), kInk);
    c.fill(polygon({{5, 7}, {17, 10}, {16, 12.5f}, {5, 9.5f}}), kInk);
    return c;
}

// Both lifts use the same canvas size; only the look differs, with planks and bolts for one and
// cracks and arrows pointing down for the one that drops.
Canvas lift(bool drops) {
    Canvas c(208, 26);
    if (!drops) {
        c.toon(rect(3, 8, 202, 15.5f, 4), kWood, 2.5f, 0.6f);
        // Seven seams, 26 pixels apart from x = 29 to 185, divide the board into planks.
        for (int i = 1; i < 8; ++i) c.fill(rect(3.0f + 26.0f * float(i) - 0.8f, 11, 1.6f, 11), withAlpha(kInk, 0.45f));
        c.toon(rect(2.5f, 2.5f, 203, 8, 3), kSteel, 2.5f, 0.5f);
        for (int i = 0; i < 4; ++i) {
            float x = 26.0f + 52.0f * float(i);
            c.ink(circle(x, 6.5f, 1.8f), hex(0xE7EDF3), 1.0f);
        }
    } else {
        Rgba stone = hex(0xD9773F);
        c.toon(rect(2.5f, 2.5f, 203, 21, 5), stone, 2.5f, 0.7f);
        c.fill(rect(4, 4, 200, 4, 2), lighter(stone, 0.35f));
        for (float x : {38.0f, 96.0f, 150.0f, 187.0f}) {
            c.fill(polyline({{x, 3}, {x + 4, 9}, {x - 2, 14}, {x + 3, 22}}, 0.9f), kInk);
        }
        for (float x : {20.0f, 70.0f, 122.0f, 170.0f}) {
            c.ink(polygon({{x - 6, 11}, {x + 6, 11}, {x, 18}}), kYellow, 1.2f);
        }
    }
    return c;
}

void addPickups(SpriteSheet& sheet) {
    // A blank picture of the same size as the glint frames.
    sheet.add("empty_tile.png", Canvas(52, 52));
    // The fifth frame is blank, so the glint ends with nothing on the brick.
    for (int i = 0; i < 5; ++i) sheet.add(numbered("tile_light/tile_light", i + 1), tileLight(i));
    // These four share a loop because each of them repeats after six frames; the gem needs seven
    // and has its own.
    for (int i = 0; i < 6; ++i) {
        sheet.add(numbered("gold/gold", i + 1), coin(i));
        sheet.add(numbered("heart/heart", i + 1), heart(i));
        sheet.add(numbered("star/star", i + 1), starPickup(i));
        sheet.add(numbered("clock/clock", i + 1), clockPickup(i));
    }
    sheet.add(numbered("life_heart/life_heart", 1), lifeHeart());
    for (int i = 0; i < 7; ++i) sheet.add(numbered("gem/gem", i + 1), gem(i, kViolet));
    sheet.add("bullet_powerup.png", bulletPowerup());
    sheet.add("bullet.png", bullet());
    sheet.add("battery_attack_bullet.png", batteryBullet());
    sheet.add("lift.png", lift(false));
    sheet.add("lift2.png", lift(true));
}

}  // namespace contentgen::art
