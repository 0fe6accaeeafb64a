/*
 * Draws the interface pictures in code, from shapes and flat colours. The icon functions return a
 * Shape laid out around a centre and scaled by s, so one icon serves several button sizes; the
 * painters roundButton, pill and controlButton take such a function and give back a finished
 * Canvas. From these, addControls fills a sprite sheet, cssPictures returns a map from output path
 * to picture, and appIcon paints a 256 pixel badge. No state is kept between calls. The y axis
 * grows downwards, and a pressed picture has the same canvas size as its idle twin, so that one
 * can replace the other in place.
 */
#include "UiArt.h"

#include <cmath>

#include "Palette.h"
#include "PickupArt.h"
#include "TextArt.h"

namespace contentgen::art {

using namespace palette;

namespace {

using Icon = std::function<Shape(float cx, float cy, float s)>;

// The triangle reaches 0.42 s to the right but only 0.3 s to the left, because its bulk sits at
// the flat side; equal distances would make it look pushed to the left inside a round button.
Shape playIcon(float cx, float cy, float s) {
    return grow(polygon({{cx - s * 0.3f, cy - s * 0.4f}, {cx + s * 0.42f, cy}, {cx - s * 0.3f, cy + s * 0.4f}}), s * 0.06f);
}

// The arc runs from -30 to 250 degrees and leaves a gap of 80 degrees. The arrowhead is placed
// around the point at -60, inside that gap and on the same radius of 0.34 s, so a change to the
// radius must be made in both places.
Shape retryIcon(float cx, float cy, float s) {
    Pt tip = polar({cx, cy}, s * 0.34f, -60);
    return unite(arc(cx, cy, s * 0.34f, -30, 250, s * 0.09f),
                 polygon({{tip.x - s * 0.2f, tip.y - s * 0.12f}, {tip.x + s * 0.14f, tip.y - s * 0.2f}, {tip.x + s * 0.06f, tip.y + s * 0.16f}}));
}

// Nine squares with sides of 0.2 s stand 0.27 s apart, which leaves gaps of 0.07 s. Subtracting
// 0.1 s, half a side, turns each square's centre into the corner that rect takes; the whole grid
// spans 0.37 s each way from the centre.
Shape gridIcon(float cx, float cy, float s) {
    std::vector<Shape> parts;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            parts.push_back(rect(cx + float(i) * s * 0.27f - s * 0.1f, cy + float(j) * s * 0.27f - s * 0.1f, s * 0.2f, s * 0.2f, s * 0.05f));
    return unite(parts);
}

Shape pauseIcon(float cx, float cy, float s) {
    return unite(rect(cx - s * 0.24f, cy - s * 0.3f, s * 0.16f, s * 0.6f, s * 0.05f),
                 rect(cx + s * 0.08f, cy - s * 0.3f, s * 0.16f, s * 0.6f, s * 0.05f));
}

// The box ends at -0.2 s and the cone starts at -0.22 s, so they overlap and the union has no
// seam. Both sound waves are centred on the cone's mouth at 0.02 s.
Shape speakerIcon(float cx, float cy, float s) {
    return unite({rect(cx - s * 0.36f, cy - s * 0.12f, s * 0.16f, s * 0.24f, s * 0.03f),
                  polygon({{cx - s * 0.22f, cy - s * 0.12f}, {cx + s * 0.02f, cy - s * 0.32f}, {cx + s * 0.02f, cy + s * 0.32f},
                           {cx - s * 0.22f, cy + s * 0.12f}}),
                  arc(cx + s * 0.02f, cy, s * 0.2f, -45, 45, s * 0.05f), arc(cx + s * 0.02f, cy, s * 0.34f, -45, 45, s * 0.05f)});
}

// The stem ends at the height of the head's centre and overlaps its right side, and the flag
// starts inside the stem, so the three parts join into one outline.
Shape noteIcon(float cx, float cy, float s) {
    return unite({rotated(ellipse(cx - s * 0.12f, cy + s * 0.22f, s * 0.14f, s * 0.1f), cx - s * 0.12f, cy + s * 0.22f, -20),
                  rect(cx - s * 0.01f, cy - s * 0.36f, s * 0.07f, s * 0.58f),
                  polygon({{cx + s * 0.02f, cy - s * 0.36f}, {cx + s * 0.3f, cy - s * 0.2f}, {cx + s * 0.3f, cy - s * 0.06f},
                           {cx + s * 0.02f, cy - s * 0.2f}})});
}

Shape crossIcon(float cx, float cy, float s) {
    return unite(capsule({cx - s * 0.24f, cy - s * 0.24f}, {cx + s * 0.24f, cy + s * 0.24f}, s * 0.08f),
                 capsule({cx - s * 0.24f, cy + s * 0.24f}, {cx + s * 0.24f, cy - s * 0.24f}, s * 0.08f));
}

// The arc starts at the top of its circle, at a height of 0.06 - 0.24 = -0.18 s. The arrowhead's
// tip has the same height, so the head continues the line of the arc; move one and the other has
// to follow.
Shape backIcon(float cx, float cy, float s) {
    return unite(arc(cx + s * 0.02f, cy + s * 0.06f, s * 0.24f, -90, 120, s * 0.08f),
                 polygon({{cx - s * 0.36f, cy - s * 0.18f}, {cx + s * 0.04f, cy - s * 0.42f}, {cx + s * 0.04f, cy + s * 0.06f}}));
}

// Points left, with its corner at -0.16 s.
Shape chevronIcon(float cx, float cy, float s) {
    return polyline({{cx + s * 0.12f, cy - s * 0.28f}, {cx - s * 0.16f, cy}, {cx + s * 0.12f, cy + s * 0.28f}}, s * 0.09f);
}

// The polygon points left at 0 degrees and turns about its own centre: 90 makes it point up and
// 180 right. The rotation comes after the growing, so each direction has the same thickness.
Shape arrowIcon(float cx, float cy, float s, float deg) {
    Shape a = polygon({{cx - s * 0.36f, cy}, {cx - s * 0.02f, cy - s * 0.32f}, {cx - s * 0.02f, cy - s * 0.13f},
                       {cx + s * 0.34f, cy - s * 0.13f}, {cx + s * 0.34f, cy + s * 0.13f}, {cx - s * 0.02f, cy + s * 0.13f},
                       {cx - s * 0.02f, cy + s * 0.32f}});
    return rotated(grow(a, s * 0.03f), cx, cy, deg);
}

Shape padlockIcon(float cx, float cy, float s) {
    return unite(arc(cx, cy - s * 0.1f, s * 0.18f, 180, 360, s * 0.07f), rect(cx - s * 0.26f, cy - s * 0.08f, s * 0.52f, s * 0.4f, s * 0.06f));
}

// The two reels have their centres at -0.26 s and a radius of 0.1 s, so they just touch the top of
// the camera body at -0.16 s.
Shape videoIcon(float cx, float cy, float s) {
    return unite({rect(cx - s * 0.36f, cy - s * 0.16f, s * 0.48f, s * 0.36f, s * 0.06f),
                  polygon({{cx + s * 0.14f, cy + s * 0.02f}, {cx + s * 0.38f, cy - s * 0.16f}, {cx + s * 0.38f, cy + s * 0.2f}}),
                  circle(cx - s * 0.22f, cy - s * 0.26f, s * 0.1f), circle(cx + s * 0.0f, cy - s * 0.26f, s * 0.1f)});
}

// Paints a round button with a canvas 10 pixels larger than size, which leaves room for the
// outline, the shadow and the pressed shift. For size 88 the canvas is 98, the radius 42 and the
// centre 49; the shadow's lower edge is then 49 + 4 + 44 = 97, just inside. An empty icon gives a
// bare disc.
Canvas roundButton(float size, Rgba col, const Icon& icon, bool pressed, bool disabled = false) {
    int n = int(size + 10);
    Canvas c(n, n);
    float cx = float(n) / 2, cy = float(n) / 2 + (pressed ? 2 : 0), r = size / 2 - 2;
    // The disabled grey wins over the pressed shade, but a pressed button still moves down and
    // loses its shadow.
    if (disabled) col = hex(0xA0A4AE);
    else if (pressed) col = darker(col, 0.18f);
    if (!pressed) c.fill(circle(cx, cy + 4, r + 2), withAlpha(kInk, 0.35f));
    c.toon(circle(cx, cy, r), col, 3.0f, 0.5f);
    c.fill(ring(cx, cy, r - 5, 1.6f), withAlpha(lighter(col, 0.4f), 0.9f));
    if (icon) c.ink(icon(cx, cy, size * 0.78f), disabled ? hex(0xE4E6EA) : kWhite, 2.5f);
    // Fading comes last so that it covers the shadow, disc and icon alike.
    if (disabled) c.multiplyAlpha(0.75f);
    return c;
}

// Paints a button with fully round ends (corner radius h / 2), an optional icon on the left and an
// optional word. Pressing moves the body down by 2 pixels and drops the shadow; the icon,
// highlight and word are placed relative to x and y and so move along with it.
Canvas pill(float w, float h, Rgba col, const std::string& word, const Icon& icon, bool pressed) {
    Canvas c(int(w + 10), int(h + 12));
    float x = 5, y = 4 + (pressed ? 2 : 0);
    if (pressed) col = darker(col, 0.18f);
    if (!pressed) c.fill(rect(x, y + 5, w, h, h / 2), withAlpha(kInk, 0.35f));
    Shape body = rect(x, y, w, h, h / 2);
    c.toon(body, col, 3.0f, 0.4f);
    // Cutting the highlight with the body keeps it from spilling over the round ends.
    c.fill(intersect(body, rect(x + h * 0.3f, y + 5, w - h * 0.6f, h * 0.22f, h * 0.11f)), withAlpha(kWhite, 0.35f));
    // Without an icon the word may start at 0.45 h, just past the left curve; with one it starts a
    // full h in, clear of the icon centred at 0.58 h.
    float textLeft = x + h * 0.45f;
    if (icon) {
        c.ink(icon(x + h * 0.58f, y + h / 2, h * 0.8f), kWhite, 2.5f);
        textLeft = x + h * 1.0f;
    }
    if (!word.empty()) {
        // The word fits between the icon and the rounded end: a long one is
        // drawn smaller, never cut at the edge.
        const float avail = x + w - h * 0.35f - textLeft;
        // The first try is 0.52 of the height, rounded down: h = 96 gives 49.
        int size = int(h * 0.52f);
        Canvas t = TextArt::styled(word, size, solid(kWhite), 3.0f, kInk);
        // Each pass scales the size by the ratio of room to width: at size 49, a word 200 wide
        // with room for 150 goes to min(48, 36) = 36. Outline and rounding keep the width from
        // following the size exactly, so the word is drawn and measured again. Taking at least one
        // off per pass makes the loop end, and no further shrinking is tried once the size is 8 or
        // less.
        while (float(t.width()) > avail && size > 8) {
            size = std::min(size - 1, int(float(size) * avail / float(t.width())));
            t = TextArt::styled(word, size, solid(kWhite), 3.0f, kInk);
        }
        // The word is centred in the room left for it. The lower bound of 0 keeps a word that is
        // still too wide from sliding left over the icon.
        float tx = textLeft + std::max(0.0f, (avail - float(t.width())) / 2);
        c.draw(t, tx, y + h / 2 - float(t.height()) / 2);
    }
    return c;
}

// Paints a dialog board with its shadow 6 pixels lower. The canvas is 14 higher than the board: 4
// above, 6 for the shadow and 4 below it.
Canvas panel(float w, float h, Rgba col) {
    Canvas c(int(w + 10), int(h + 14));
    c.fill(rect(5, 10, w, h, 26), withAlpha(kInk, 0.35f));
    Shape board = rect(5, 4, w, h, 26);
    c.toon(board, col, 3.5f, 0.25f);
    // Growing a rectangle by 3 and taking the original away leaves just a thin frame line, 14
    // pixels in from the board's edge.
    c.fill(subtract(grow(rect(19, 18, w - 28, h - 28, 16), 3), rect(19, 18, w - 28, h - 28, 16)), withAlpha(darker(col, 0.25f), 0.7f));
    return c;
}

// Paints an on-screen control that stays see-through. Unlike the other buttons it does not move
// when pressed; only the disc, rim and icon change colour.
Canvas controlButton(const Icon& icon, bool pressed) {
    Canvas c(120, 120);
    float cx = 60, cy = 60, r = 52;
    Rgba fill = pressed ? Rgba{1.0f, 0.85f, 0.24f, 0.62f} : Rgba{1, 1, 1, 0.26f};
    Rgba rim = pressed ? hex(0xFFD93D) : Rgba{1, 1, 1, 0.9f};
    // This larger disc lies beneath the translucent one, so it darkens the middle as well as
    // showing as a dark edge 2.5 pixels wide.
    c.fill(circle(cx, cy, r + 2.5f), withAlpha(kInk, 0.55f));
    c.fill(circle(cx, cy, r), fill);
    c.fill(ring(cx, cy, r - 2.5f, 2.5f), rim);
    c.ink(icon(cx, cy, 80), pressed ? hex(0xFFF6C8) : kWhite, 3.0f);
    return c;
}

Canvas logo() {
    const std::string word = "BROLT";
    std::vector<Canvas> letters;
    float width = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        Canvas l = TextArt::mask(word.substr(i, 1), 150);
        letters.push_back(l);
        // Neighbouring letters overlap by 14 pixels. The same 14 is taken off when x advances
        // below, and the two must agree, or the canvas width no longer fits the word.
        width += float(l.width()) - 14;
    }
    // The 60 spare pixels cover the left start of 24, the last letter's full width (its 14 were
    // taken off too) and the 9 pixels of outline on the right: 24 + 14 + 9 = 47.
    Canvas c(int(width) + 60, 230);
    float x = 24;
    for (size_t i = 0; i < letters.size(); ++i) {
        const Canvas& l = letters[i];
        // Letters at odd positions sit 12 pixels lower, which gives the word its bouncing line.
        float y = 18 + (i % 2 ? 12.0f : 0.0f);
        // The outline is the letter's mask widened by 9, hence the - 9 in both positions below.
        // Shadow, outline, gradient and shine must be drawn in this order, as each covers part of
        // the one before.
        Canvas outline = l.dilated(9);
        c.fillMask(outline, x - 9, y - 9 + 8, solid(withAlpha(kInk, 0.45f)));   // drop shadow
        c.fillMask(outline, x - 9, y - 9, solid(kInk));
        // The gradient is tied to y, so a lowered letter shows the same colours from top to bottom
        // as its neighbours.
        Paint grad = vertical(y + 30, hex(0xFFE66D), y + 150, hex(0xFF7B25));
        c.fillMask(l, x, y, grad);
        Canvas shine = l.crop(0, 0, l.width(), l.height() / 2 - 6);
        c.fillMask(shine, x, y, solid(Rgba{1, 1, 1, 0.28f}));
        x += float(l.width()) - 14;
    }
    return c;
}

// Scales the gem so that 42 source pixels fill the requested side: 30 gives a factor of 0.71 and
// 64 gives 1.52. A blank gem is the same shape in a dull colour and slightly faded, so it can
// stand in the same slot as a won one.
Canvas gemIcon(float size, bool blank) {
    Canvas g = gem(5, blank ? hex(0x4B4063) : kViolet);
    if (blank) g.multiplyAlpha(0.85f);
    int side = int(size);
    Canvas c(side, side);
    c.drawScaled(g, 0, 0, size / 42.0f);
    return c;
}

// Rounding the size up keeps a partly covered last row or column: 45 pixels at 1.1 make 49.5, so
// the copy is 50 wide.
Canvas scaledCopy(const Canvas& src, float s) {
    Canvas c(int(std::ceil(float(src.width()) * s)), int(std::ceil(float(src.height()) * s)));
    c.drawScaled(src, 0, 0, s);
    return c;
}

// Draws the struck-out sign twice: first grown by 2.5 in ink, then at its true size in red, which
// leaves an even dark outline. The slash reaches about 34 pixels from the centre and so ends
// within the ring of radius 36.
Canvas offMark() {
    Canvas c(96, 96);
    c.fill(grow(unite(ring(48, 48, 36, 5), capsule({24, 24}, {72, 72}, 5)), 2.5f), kInk);
    c.fill(unite(ring(48, 48, 36, 5), capsule({24, 24}, {72, 72}, 5)), kRed);
    return c;
}

Canvas clockFace() {
    Canvas c(200, 200);
    c.toon(circle(100, 100, 92), kWhite, 5, 0.3f);
    c.fill(ring(100, 100, 80, 3), hex(0x3A86FF));
    // Twelve marks stand 30 degrees apart. Every third one is longer and thicker, starting at
    // radius 52 instead of 60; all end at 66.
    for (int i = 0; i < 12; ++i) {
        Pt a = polar({100, 100}, 66, float(i) * 30), b = polar({100, 100}, i % 3 == 0 ? 52 : 60, float(i) * 30);
        c.fill(capsule(a, b, i % 3 == 0 ? 4.0f : 2.5f), kInk);
    }
    // Both hands use multiples of 30 degrees, so each points exactly at a mark.
    c.fill(capsule({100, 100}, polar({100, 100}, 56, -90), 5), kInk);
    c.fill(capsule({100, 100}, polar({100, 100}, 40, 30), 6), kInk);
    c.fill(circle(100, 100, 8), kRed);
    return c;
}

// Drawn from back to front: the stem's lower end covers the top of the base by 4 pixels, and the
// cup hides the stem's upper end and the inner parts of the handles.
Canvas trophy() {
    Canvas c(220, 230);
    c.toon(rect(60, 186, 100, 30, 8), kBrown, 3, 0.5f);
    c.toon(rect(92, 96, 36, 94, 6), kGoldDeep, 3, 0.5f);
    c.toon(unite(ring(48, 70, 28, 8), ring(172, 70, 28, 8)), kGold, 3, 0.4f);
    // The bowl is a tall ellipse cut to the heights 20 to 110. The rim has the ellipse's full
    // width, from 44 to 176, so it meets the bowl's widest part.
    Shape cup = unite(intersect(ellipse(110, 54, 66, 100), rect(40, 20, 140, 90)), rect(44, 20, 132, 20, 6));
    c.toon(cup, kGold, 3.5f, 1.0f);
    c.ink(star(110, 78, 28, 12, 5), hex(0xFFF3B0), 2.5f);
    return c;
}

Canvas hpBack() {
    Canvas c(128, 26);
    c.toon(rect(3, 3, 122, 20, 10), hex(0x2B2440), 2.5f, 0);
    return c;
}

// The fill is 12 pixels smaller than the back in both directions (116 x 14 against 128 x 26).
// Centred, it sits 6 pixels in and leaves a border of 3 inside the dark bar, so the two sizes
// should change together.
Canvas hpFill() {
    Canvas c(116, 14);
    c.fill(rect(0, 0, 116, 14, 7), vertical(0, hex(0xFF6B6B), 14, hex(0xC9184A)));
    c.fill(rect(6, 2, 104, 3.5f, 1.75f), withAlpha(kWhite, 0.5f));
    return c;
}

// The corner radius of 23 is half of the plate's height of 46, which makes the ends half circles.
Canvas counterPlate(float w) {
    Canvas c(int(w), 50);
    c.fill(rect(2, 2, w - 4, 46, 23), Rgba{0.09f, 0.06f, 0.14f, 0.45f});
    return c;
}

}  // namespace

// Adds the play controls to the sheet, each in an idle and a pressed version. The sprite names are
// built from the table below plus the suffix "_pressed", so renaming an entry renames both
// sprites.
void addControls(SpriteSheet& sheet) {
    Icon left = [](float cx, float cy, float s) { return arrowIcon(cx, cy, s, 0); };
    Icon right = [](float cx, float cy, float s) { return arrowIcon(cx, cy, s, 180); };
    Icon up = [](float cx, float cy, float s) { return arrowIcon(cx, cy, s, 90); };
    Icon fire = [](float cx, float cy, float s) {
        // A shot flying right with speed lines behind it.
        return unite({circle(cx + s * 0.14f, cy, s * 0.2f), capsule({cx - s * 0.38f, cy - s * 0.17f}, {cx - s * 0.1f, cy - s * 0.17f}, s * 0.05f),
                      capsule({cx - s * 0.44f, cy}, {cx - s * 0.12f, cy}, s * 0.05f),
                      capsule({cx - s * 0.38f, cy + s * 0.17f}, {cx - s * 0.1f, cy + s * 0.17f}, s * 0.05f)});
    };
    for (auto [name, icon] : {std::pair<const char*, Icon>{"left", left}, {"right", right}, {"jump", up}, {"fire", fire}}) {
        sheet.add(std::string("button/") + name + ".png", controlButton(icon, false));
        sheet.add(std::string("button/") + name + "_pressed.png", controlButton(icon, true));
    }
    // A rounded counterpart of pill without text. The icon is sized by the shorter side, so on the
    // 70 x 100 level button it is 59.5 and does not run over the sides.
    auto square = [](Rgba col, const Icon& icon, bool pressed, float w, float h, float alpha) {
        Canvas c(int(w + 10), int(h + 12));
        float y = 4 + (pressed ? 2 : 0);
        if (!pressed) c.fill(rect(5, 9, w, h, 18), withAlpha(kInk, 0.35f));
        c.toon(rect(5, y, w, h, 18), pressed ? darker(col, 0.2f) : col, 3, 0.4f);
        c.ink(icon(5 + w / 2, y + h / 2, std::min(w, h) * 0.85f), kWhite, 2.5f);
        // Applied to the finished picture, so that the shadow and icon fade together with the
        // body.
        if (alpha < 1) c.multiplyAlpha(alpha);
        return c;
    };
    sheet.add("button/return.png", square(kOrange, backIcon, false, 84, 84, 1));
    sheet.add("button/return_pressed.png", square(kOrange, backIcon, true, 84, 84, 1));
    sheet.add("button/levelleft.png", square(hex(0xFFB627), chevronIcon, false, 70, 100, 1));
    sheet.add("button/levelleft_pressed.png", square(hex(0xFFB627), chevronIcon, true, 70, 100, 1));
    sheet.add("button/levelleft_disable.png", square(hex(0x9AA0AE), chevronIcon, false, 70, 100, 0.55f));
    sheet.add("close.png", roundButton(60, kRed, crossIcon, false));
    Canvas shape(124, 124);
    shape.fill(rect(4, 8, 116, 116, 26), withAlpha(kInk, 0.3f));
    // Taking the inner rectangle out leaves a white frame 8 pixels wide; the shadow painted before
    // it stays visible through the opening.
    shape.ink(subtract(rect(4, 4, 116, 116, 26), rect(12, 12, 100, 100, 20)), kWhite, 3);
    sheet.add("icon_shape.png", shape);
}

// Builds the pictures for the style sheets, keyed by their output path. A repeated key would
// silently replace the earlier picture, so each path has to be unique.
std::map<std::string, Canvas> cssPictures(const Canvas& heroHead) {
    std::map<std::string, Canvas> p;
    const Rgba green = hex(0x38C172), blue = hex(0x3A86FF), orange = kOrange, red = kRed, purple = hex(0x8E5CF7);
    p["css_pics/title.png"] = logo();
    p["css_pics/btn_start.png"] = pill(280, 96, green, "PLAY", playIcon, false);
    p["css_pics/btn_start_pressed.png"] = pill(280, 96, green, "PLAY", playIcon, true);
    p["css_pics/btn_sound.png"] = roundButton(88, blue, speakerIcon, false);
    p["css_pics/btn_sound_pressed.png"] = roundButton(88, blue, speakerIcon, true);
    p["css_pics/btn_music.png"] = roundButton(88, purple, noteIcon, false);
    p["css_pics/btn_music_pressed.png"] = roundButton(88, purple, noteIcon, true);
    p["css_pics/off.png"] = offMark();

    // The locked grey wins over the pressed shade. The padlock sits low on the tile, at y + 104 of
    // 128, which leaves the middle free.
    auto levelTile = [&](Rgba col, bool pressed, bool locked) {
        Canvas c(140, 146);
        float y = 4 + (pressed ? 3 : 0);
        if (!pressed) c.fill(rect(6, 12, 128, 128, 26), withAlpha(kInk, 0.35f));
        c.toon(rect(6, y, 128, 128, 26), locked ? hex(0x8D93A1) : pressed ? darker(col, 0.2f) : col, 3.5f, 0.5f);
        c.fill(rect(20, y + 10, 100, 22, 11), withAlpha(kWhite, 0.3f));
        if (locked) c.ink(padlockIcon(70, y + 104, 40), hex(0xE9ECEF), 2.5f);
        return c;
    };
    p["css_pics/level.png"] = levelTile(hex(0xFFB627), false, false);
    p["css_pics/level_pressed.png"] = levelTile(hex(0xFFB627), true, false);
    p["css_pics/level_locked.png"] = levelTile(hex(0xFFB627), false, true);
    p["css_pics/gem.png"] = gemIcon(30, false);
    p["css_pics/gem_blank.png"] = gemIcon(30, true);
    p["css_pics/gem_big.png"] = gemIcon(64, false);
    p["css_pics/gem_big_blank.png"] = gemIcon(64, true);

    // The result's ribbon carries the outcome's caption; its stars are
    // pictures of their own, lit by how well the level went.
    Canvas ribbon(560, 130);
    Shape band = polygon({{40, 40}, {520, 40}, {540, 110}, {20, 110}});
    // The ribbon's tails come first so that the band painted afterwards covers their inner ends
    // and seems to lie in front.
    ribbon.toon(polygon({{4, 60}, {60, 60}, {60, 120}, {4, 120}, {24, 90}}), darker(red, 0.3f), 3, 0);
    ribbon.toon(polygon({{556, 60}, {500, 60}, {500, 120}, {556, 120}, {536, 90}}), darker(red, 0.3f), 3, 0);
    ribbon.toon(band, red, 3.5f, 0.3f);
    p["css_pics/ribbon.png"] = ribbon;
    auto resultStar = [](bool lit) {
        Canvas c(100, 100);
        c.toon(grow(star(50, 52, 44, 19, 5), 2), lit ? kYellow : hex(0x4B4063), 3, lit ? 0.8f : 0.3f);
        if (!lit) c.multiplyAlpha(0.85f);
        return c;
    };
    p["css_pics/result_star.png"] = resultStar(true);
    p["css_pics/result_star_blank.png"] = resultStar(false);

    p["css_pics/btn_retry.png"] = roundButton(112, orange, retryIcon, false);
    p["css_pics/btn_retry_pressed.png"] = roundButton(112, orange, retryIcon, true);
    p["css_pics/btn_levels.png"] = roundButton(112, blue, gridIcon, false);
    p["css_pics/btn_levels_pressed.png"] = roundButton(112, blue, gridIcon, true);
    p["css_pics/btn_next.png"] = roundButton(112, green, playIcon, false);
    p["css_pics/btn_next_pressed.png"] = roundButton(112, green, playIcon, true);
    p["css_pics/btn_next_disabled.png"] = roundButton(112, green, playIcon, false, true);
    p["css_pics/btn_resume.png"] = roundButton(112, green, playIcon, false);
    p["css_pics/btn_resume_pressed.png"] = roundButton(112, green, playIcon, true);

    p["css_pics/heart.png"] = scaledCopy(heart(0), 1.1f);
    p["css_pics/heart_big.png"] = scaledCopy(heart(0), 2.6f);
    p["css_pics/trophy.png"] = trophy();
    p["css_pics/hud_heart.png"] = scaledCopy(heart(0), 0.85f);
    p["css_pics/hud_coin.png"] = scaledCopy(coin(0), 0.85f);
    p["css_pics/hud_clock.png"] = scaledCopy(clockPickup(0), 0.85f);
    p["css_pics/hud_bullet.png"] = scaledCopy(bullet(), 1.2f);
    p["css_pics/hud_plate.png"] = counterPlate(160);
    p["css_pics/pause.png"] = roundButton(60, hex(0x5C677D), pauseIcon, false);
    p["css_pics/clock_bg.png"] = clockFace();

    p["css_pics/panel.png"] = panel(560, 400, hex(0xFFF1D6));
    p["css_pics/panel_small.png"] = panel(480, 320, hex(0xFFF1D6));
    p["css_pics/btn_video.png"] = pill(280, 86, green, "WATCH", videoIcon, false);
    p["css_pics/btn_video_pressed.png"] = pill(280, 86, green, "WATCH", videoIcon, true);
    // Written as an outline rather than taken from gemIcon, because pill needs a Shape that it can
    // ink in white.
    Icon gemShape = [](float cx, float cy, float s) {
        return polygon({{cx - s * 0.2f, cy - s * 0.28f}, {cx + s * 0.2f, cy - s * 0.28f}, {cx + s * 0.36f, cy - s * 0.08f},
                        {cx, cy + s * 0.34f}, {cx - s * 0.36f, cy - s * 0.08f}});
    };
    p["css_pics/btn_gem.png"] = pill(230, 86, purple, "", gemShape, false);
    p["css_pics/btn_gem_pressed.png"] = pill(230, 86, purple, "", gemShape, true);
    p["css_pics/btn_close.png"] = roundButton(70, red, crossIcon, false);
    p["css_pics/btn_close_pressed.png"] = roundButton(70, red, crossIcon, true);
    // A null icon becomes an empty function, which roundButton tests before calling; the result is
    // a plain disc.
    p["css_pics/btn_round_red.png"] = roundButton(70, red, nullptr, false);
    p["css_pics/btn_round_red_pressed.png"] = roundButton(70, red, nullptr, true);
    Canvas x(44, 44);
    x.ink(crossIcon(22, 22, 40), kWhite, 2.5f);
    p["css_pics/closex.png"] = x;
    Canvas bar(320, 44);
    bar.fill(rect(4, 4, 312, 36, 18), Rgba{0.09f, 0.06f, 0.14f, 0.5f});
    // The first two gems are lit and the other three blank. They stand 60 pixels apart from x =
    // 20, so the last one ends at 290, inside the bar's right edge at 316.
    for (int i = 0; i < 5; ++i) bar.drawScaled(gemIcon(30, i > 1), 20.0f + 60.0f * float(i), 7, 1.0f);
    p["css_pics/gem_bar.png"] = bar;
    p["css_pics/hero_head.png"] = scaledCopy(heroHead, 2.6f);
    p["css_pics/star_big.png"] = scaledCopy(starPickup(2), 3.3f);
    // With neither word nor icon, pill paints only the body and its highlight.
    p["css_pics/btn_wide.png"] = pill(260, 86, green, "", nullptr, false);
    p["css_pics/btn_wide_pressed.png"] = pill(260, 86, green, "", nullptr, true);
    p["css_pics/btn_yes.png"] = pill(190, 80, green, "", nullptr, false);
    p["css_pics/btn_yes_pressed.png"] = pill(190, 80, green, "", nullptr, true);
    p["css_pics/btn_no.png"] = pill(190, 80, red, "", nullptr, false);
    p["css_pics/btn_no_pressed.png"] = pill(190, 80, red, "", nullptr, true);
    p["css_pics/hp_bg.png"] = hpBack();
    p["css_pics/hp_bar.png"] = hpFill();
    return p;
}

// Paints a rounded sky-to-grass badge with the hero's head on it; with an empty head the badge
// alone is returned, before the divisions by the head's width and height.
Canvas appIcon(const Canvas& heroHead) {
    const int size = 256;
    Canvas c(size, size);
    const Shape badge = rect(8, 8, 240, 240, 56);
    c.fill(grow(badge, 4), kInk);
    c.fill(badge, vertical(8, hex(0x7FD3F7), 248, hex(0x3FA34D)));
    if (heroHead.empty()) return c;
    // The head as large as fits, a little above the middle.
    const float scale = std::min(200.0f / float(heroHead.width()), 200.0f / float(heroHead.height()));
    const float w = float(heroHead.width()) * scale, h = float(heroHead.height()) * scale;
    c.drawScaled(heroHead, (float(size) - w) * 0.5f, (float(size) - h) * 0.5f - 6.0f, scale);
    return c;
}

}  // namespace contentgen::art
