/*
 * Draws the whole tileset picture: ground, blocks, pipes, bridges, liquids, editor markers and
 * decorations. tileset() first fills a map from tile number (GID) to a description and a drawing
 * function, then hands the GIDs left over to deco(), and at last runs each function and copies its
 * tile into the grid. A drawing function returns a fresh canvas and keeps no state, so one tile
 * can be changed alone. The literal coordinates take a tile as 52 pixels wide with 26 as its
 * middle. Ground, pipe, bridge and liquid tiles must also meet their neighbours at the edges.
 */
#include "TilesetArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Palette.h"
#include "PickupArt.h"
#include "Random.h"

namespace contentgen::art {

using namespace palette;

namespace {

constexpr float T = float(kTile);
using TileFn = std::function<Canvas()>;

// Little stones or specks inside a tile, kept off the edges so neighbours match.
void speckle(Canvas& c, uint64_t seed, int n, Rgba col, float rmin, float rmax, float top = 4) {
    Random rng(seed);
    for (int i = 0; i < n; ++i) {
        float r = rng.range(rmin, rmax);
        // The ellipse reaches 1.3 r sideways while its centre keeps only r + 2 from the edge, so
        // the clear strip is 2 - 0.3 r: half a pixel for r = 5, the largest in use. Radii above
        // about 6.6 could cross the edge and show as cut stones at the seam.
        c.fill(ellipse(rng.range(r + 2, T - r - 2), rng.range(top + r, T - r - 2), r * 1.3f, r), col);
    }
}

// Theme numbers follow themeNames in tileset(): 1 meadow, 2 desert, 3 snow, 4 cave, 5 castle. Any
// other number also gets the castle masonry. The fixed seeds keep each theme's scatter of specks
// the same from run to run.
Canvas fillTile(const Theme& t, int theme) {
    Canvas c(kTile, kTile);
    c.fill(rect(0, 0, T, T), t.groundFill);
    switch (theme) {
        case 1: speckle(c, 101, 6, darker(t.groundFill, 0.3f), 2, 4); speckle(c, 102, 3, lighter(t.groundFill, 0.25f), 1.5f, 2.5f); break;
        case 2:
            for (float y : {9.0f, 24.0f, 39.0f}) c.fill(rect(0, y, T, 3), withAlpha(darker(t.groundFill, 0.25f), 0.6f));
            speckle(c, 201, 4, lighter(t.groundFill, 0.3f), 1.2f, 2);
            break;
        case 3:
            c.fill(polyline({{6, 10}, {16, 22}, {12, 34}}, 1.0f), withAlpha(kWhite, 0.6f));
            c.fill(polyline({{34, 6}, {42, 20}, {38, 40}}, 1.0f), withAlpha(kWhite, 0.6f));
            c.fill(ellipse(26, 30, 8, 4), withAlpha(lighter(t.groundFill, 0.4f), 0.6f));
            break;
        case 4: speckle(c, 401, 8, darker(t.groundFill, 0.35f), 1.5f, 3.5f); speckle(c, 402, 2, withAlpha(t.accent, 0.7f), 1.2f, 1.8f); break;
        default:
            for (int row = 0; row < 3; ++row) {
                float y = float(row) * 17.5f;
                // Starting at -1 adds the brick that enters from the left on the shifted row.
                // There the bricks begin at -13, 13 and 39: the last shows its left 11.5 pixels
                // and the first its right 11.5, which make one brick across two neighbouring
                // tiles.
                for (int i = -1; i < 3; ++i) {
                    float x = float(i) * 26 + (row % 2 ? 13.0f : 0.0f);
                    c.fill(rect(x + 1.5f, y + 1.5f, 23, 14.5f, 2), lighter(t.groundFill, 0.1f));
                }
            }
            break;
    }
    return c;
}

// The fill tile is laid down first and the surface band painted over it, so a top tile matches the
// fill tile below. edges is a bit mask, so 3 would close both ends.
Canvas topTile(const Theme& t, int theme, int edges) {   // edges: 1 left end, 2 right end
    Canvas c = fillTile(t, theme);
    float band = 16;
    // The bumps sit 13 pixels apart and end inside the tile (45 + 6 = 51). The band's lower line
    // is therefore at y = 12 on both side edges and joins the next tile.
    Shape top = theme == 5 ? rect(0, 0, T, band)
                           : unite({rect(0, 0, T, band - 4), circle(6, band - 4, 5), circle(19, band - 3, 6),
                                    circle(32, band - 4, 5), circle(45, band - 3, 6)});
    if (theme == 2) top = rect(0, 0, T, band - 3);
    if (edges & 1) c.fill(rect(0, 0, 3, T), kInk);
    if (edges & 2) c.fill(rect(T - 3, 0, 3, T), kInk);
    c.fill(grow(top, 2.0f), withAlpha(kInk, 0.85f));
    c.fill(top, t.groundTop);
    c.fill(rect(0, 0, T, 3), kInk);
    c.fill(rect(0, 3, T, 3), lighter(t.groundTop, 0.45f));
    if (theme == 1) for (float x : {8.0f, 27.0f, 41.0f}) c.fill(polygon({{x, 7}, {x + 3, 2.5f + 1}, {x + 5, 8}}), lighter(t.groundTop, 0.3f));
    if (theme == 3) for (float x : {10.0f, 30.0f, 44.0f}) c.fill(polygon({{x - 3, 14}, {x + 3, 14}, {x, 24}}), hex(0xDDEFFF));
    if (theme == 5) for (float x : {0.0f, 26.0f}) c.fill(rect(x + 2, 6, 22, 8, 2), lighter(t.groundTop, 0.15f));
    // Drawn again because the band, its highlight and the details have covered the upper part of
    // the end lines.
    if (edges & 1) c.fill(rect(0, 0, 3, T), kInk);
    if (edges & 2) c.fill(rect(T - 3, 0, 3, T), kInk);
    return c;
}

// Body, rim and highlight are shared by all styles. The style adds one detail on top, and 0 leaves
// the block plain.
Canvas block(Rgba col, int style) {
    Canvas c(kTile, kTile);
    Shape b = rect(2.5f, 2.5f, T - 5, T - 5, 5);
    c.toon(b, col, 2.5f, 0.6f);
    c.fill(subtract(b, rect(6, 6, T - 12, T - 12, 3)), withAlpha(darker(col, 0.25f), 0.6f));
    c.fill(rect(6, 5, T - 12, 3, 1.5f), withAlpha(lighter(col, 0.5f), 0.8f));
    if (style == 1) {   // rivets
        for (Pt p : {Pt{10, 10}, Pt{42, 10}, Pt{10, 42}, Pt{42, 42}}) c.ink(circle(p.x, p.y, 2.2f), lighter(col, 0.4f), 1.0f);
    } else if (style == 2) {   // crate
        c.fill(intersect(b, capsule({8, 8}, {44, 44}, 2.5f)), darker(col, 0.35f));
        c.fill(intersect(b, capsule({44, 8}, {8, 44}, 2.5f)), darker(col, 0.35f));
    } else if (style == 3) {   // crystal
        c.fill(polygon({{20, 40}, {24, 16}, {30, 12}, {34, 40}}), withAlpha(hex(0x4CF0D0), 0.9f));
        c.fill(polygon({{24, 16}, {30, 12}, {28, 40}, {24, 40}}), withAlpha(kWhite, 0.4f));
    } else if (style == 4) {   // ice
        c.fill(polyline({{12, 14}, {20, 24}, {16, 34}}, 1.2f), withAlpha(kWhite, 0.8f));
        c.fill(ellipse(34, 18, 6, 3), withAlpha(kWhite, 0.7f));
    }
    return c;
}

Canvas bricks(Rgba col, bool outlined) {
    Canvas c(kTile, kTile);
    c.fill(rect(0, 0, T, T), darker(col, 0.55f));
    for (int row = 0; row < 4; ++row) {
        // Four rows of 13 fill the 52 pixels exactly, and their even number keeps the half-brick
        // shift alternating into the tile below. Bricks of 23 x 10 on a 26 x 13 grid leave 3
        // pixels of mortar.
        float y = float(row) * 13;
        for (int i = -1; i < 3; ++i) {
            float x = float(i) * 26 + (row % 2 ? 13.0f : 0.0f);
            Shape br = rect(x + 1.5f, y + 1.5f, 23, 10, 2);
            c.fill(br, col);
            c.fill(intersect(br, rect(x, y + 1.5f, 26, 2.5f)), lighter(col, 0.35f));
        }
    }
    // The ink frame sets single breakable bricks apart; ground goes without it, so that it runs on
    // as one wall.
    if (outlined) c.fill(subtract(rect(0, 0, T, T), rect(2.5f, 2.5f, T - 5, T - 5)), kInk);
    return c;
}

Canvas coinBlock() {
    Canvas c(kTile, kTile);
    Shape b = rect(2.5f, 2.5f, T - 5, T - 5, 5);
    c.toon(b, kGold, 2.5f, 0.5f);
    c.fill(subtract(b, rect(6, 6, T - 12, T - 12, 3)), withAlpha(kGoldDeep, 0.8f));
    for (Pt p : {Pt{9, 9}, Pt{43, 9}, Pt{9, 43}, Pt{43, 43}}) c.fill(circle(p.x, p.y, 1.8f), kGoldDeep);
    Canvas coinPic = coin(0);
    // 22 and 23 are taken as the middle of the coin picture, which puts that point on 26, 26 after
    // scaling. A coin picture of another size needs other numbers here.
    c.drawScaled(coinPic, 26 - 22 * 0.72f, 26 - 23 * 0.72f, 0.72f);
    return c;
}

Canvas usedBlock() {
    Canvas c(kTile, kTile);
    Rgba col = hex(0x9C7A5B);
    Shape b = rect(2.5f, 2.5f, T - 5, T - 5, 5);
    c.toon(b, col, 2.5f, 0.3f);
    c.fill(subtract(b, rect(6, 6, T - 12, T - 12, 3)), withAlpha(darker(col, 0.3f), 0.8f));
    for (Pt p : {Pt{10, 10}, Pt{42, 10}, Pt{10, 42}, Pt{42, 42}}) c.ink(circle(p.x, p.y, 2.2f), darker(col, 0.2f), 1.0f);
    return c;
}

Canvas hiddenBrick() {
    // Only level editors see it: the game hides the tile until it is bumped.
    Canvas c(kTile, kTile);
    for (int i = 0; i < 12; ++i) {
        // a runs from 0 to just under 4: its whole part picks the side, clockwise from the top,
        // and the rest is the way along that side. Dot 4 gives a = 1.33, so side 1 and y = 4 + 44
        // x 0.33 = 18.7. Three dots fall on each side, and a corner is drawn once.
        float a = float(i) / 12.0f * 4;
        int side = int(a);
        float f = a - float(side);
        Pt p = side == 0 ? Pt{4 + 44 * f, 4} : side == 1 ? Pt{48, 4 + 44 * f} : side == 2 ? Pt{48 - 44 * f, 48} : Pt{4, 48 - 44 * f};
        c.fill(circle(p.x, p.y, 2.2f), withAlpha(kWhite, 0.85f));
    }
    c.fill(rect(6, 6, 40, 40, 4), Rgba{1, 1, 1, 0.15f});
    // The arc runs from the left over the top to the lower right; with the stem and dot below it
    // makes a question mark.
    c.fill(arc(26, 21, 7, 180, 405, 2.4f), withAlpha(kWhite, 0.9f));
    c.fill(capsule({26, 29}, {26, 32}, 2.4f), withAlpha(kWhite, 0.9f));
    c.fill(circle(26, 39, 2.6f), withAlpha(kWhite, 0.9f));
    return c;
}

Canvas spikes() {
    Canvas c(kTile, kTile);
    c.toon(rect(2.5f, 28, T - 5, 21.5f, 3), kIron, 2.5f, 0.5f);
    for (int i = 0; i < 4; ++i) {
        // Centres at 6.5, 19.5, 32.5 and 45.5 carry the 13 pixel step on into the next tile, so a
        // row of spikes looks even. The feet at y = 30 stand inside the base plate, which starts
        // at 28.
        float x = 6.5f + 13.0f * float(i);
        c.toon(polygon({{x - 6, 30}, {x, 4}, {x + 6, 30}}), kSteel, 2.2f, 0.4f);
    }
    c.fill(rect(5, 36, 42, 3, 1.5f), withAlpha(kYellow, 0.9f));
    return c;
}

Canvas pipe(bool top, bool left) {
    // Two tiles wide: the left tile has the pipe's left edge, the right tile its right edge.
    Canvas c(kTile, kTile);
    Rgba col = hex(0x2DC653);
    // The body stops 7 pixels short on its outer side but runs right to the edge where the halves
    // meet. The grown ink shape is painted first, so at that seam the body covers it and no dark
    // line splits the pipe.
    float bx0 = left ? 7 : 0, bx1 = left ? T : T - 7;
    Shape body = rect(bx0, top ? 22 : 0, bx1 - bx0, top ? T - 22 : T);
    c.fill(grow(body, 2.5f), kInk);
    c.fill(body, col);
    if (left) c.fill(intersect(body, rect(bx0 + 5, 0, 7, T)), withAlpha(lighter(col, 0.45f), 0.85f));
    else c.fill(intersect(body, rect(bx1 - 14, 0, 8, T)), withAlpha(darker(col, 0.3f), 0.85f));
    // The rim comes after the body because its ink reaches y = 24.5 and must lie over the body,
    // which starts at 22; that makes the dark line under the rim. On the outer side it stands out
    // 4.5 pixels beyond the body.
    if (top) {
        float rx0 = left ? 2.5f : 0, rx1 = left ? T : T - 2.5f;
        Shape rim = rect(rx0, 2.5f, rx1 - rx0, 19.5f);
        c.fill(grow(rim, 2.5f), kInk);
        c.fill(rim, lighter(col, 0.08f));
        if (left) c.fill(intersect(rim, rect(rx0 + 5, 0, 7, T)), withAlpha(lighter(col, 0.5f), 0.85f));
        else c.fill(intersect(rim, rect(rx1 - 13, 0, 8, T)), withAlpha(darker(col, 0.3f), 0.85f));
    }
    return c;
}

Canvas pillar(bool top) {
    Canvas c(kTile, kTile);
    Rgba col = hex(0xC9CCD6);
    Shape shaft = rect(10, top ? 16 : 0, 32, top ? T - 16 : T);
    c.fill(grow(shaft, 2.5f), kInk);
    c.fill(shaft, col);
    for (float x : {17.0f, 26.0f, 35.0f}) c.fill(rect(x - 1, top ? 18 : 0, 2, top ? T - 18 : T), darker(col, 0.25f));
    // Drawn last, the cap covers y = 3 to 17 and hides the shaft's upper end, which begins at 16.
    if (top) c.toon(rect(3, 3, T - 6, 14, 3), lighter(col, 0.1f), 2.5f, 0.4f);
    return c;
}

Canvas plank(bool log) {
    Canvas c(kTile, kTile);
    if (log) {
        c.toon(circle(26, 26, 23), kWood, 2.5f, 0.5f);
        c.fill(ring(26, 26, 15, 1.2f), darker(kWood, 0.35f));
        c.fill(ring(26, 26, 8, 1.2f), darker(kWood, 0.35f));
        return c;
    }
    Shape b = rect(2.5f, 2.5f, T - 5, T - 5, 4);
    c.toon(b, kWood, 2.5f, 0.4f);
    for (float y : {17.0f, 33.0f}) c.fill(rect(3, y, T - 6, 2, 1), darker(kWood, 0.4f));
    for (Pt p : {Pt{8, 10}, Pt{44, 26}, Pt{10, 42}}) c.fill(circle(p.x, p.y, 1.6f), darker(kWood, 0.5f));
    return c;
}

Canvas bridge(int part, bool rope) {   // part: 0 left, 1 middle, 2 right
    Canvas c(kTile, kTile);
    Rgba wood = rope ? hex(0xD4A373) : kWood;
    // Posts belong to the end parts 0 and 2; a middle piece gets none, with or without rope.
    if (part != 1 || rope) {
        if (part == 0) c.toon(rect(3, 6, 8, 46, 2), darker(wood, 0.2f), 2.2f, 0.3f);
        if (part == 2) c.toon(rect(41, 6, 8, 46, 2), darker(wood, 0.2f), 2.2f, 0.3f);
    }
    // The rope meets both tile edges at y = 20 and sags to 28 in the middle, so neighbouring
    // pieces join; the plain bridge does the same with 16 and 30. The planks come last so that
    // they lie over the posts.
    if (rope) c.fill(polyline({{0, 20}, {13, 26}, {26, 28}, {39, 26}, {52, 20}}, 1.3f), hex(0x7F5539));
    else c.fill(polyline({{0, 16}, {26, 30}, {52, 16}}, 1.6f), withAlpha(hex(0x7F5539), 0.9f));
    for (int i = 0; i < 4; ++i) {
        float x = 1.0f + 13.0f * float(i);
        c.toon(rect(x + 0.5f, 3, 11, 9, 2), wood, 2.0f, 0.3f);
    }
    return c;
}

// Water and lava: a body that fills its cell, and a surface cell whose waves
// stand at mid height. The waves repeat every half tile, so neighbours join,
// and the two frames are half a wave apart (the map swaps them to animate).
struct Liquid {
    Rgba top, deep, crest, fleck;
};
const Liquid kWater{hex(0x4CC9F0), hex(0x1D4E89), hex(0xCAF0F8), hex(0x90E0EF)};
const Liquid kLava{hex(0xFF7B00), hex(0xB1120B), hex(0xFFE066), hex(0x6A040F)};

float waveY(float x, int frame) {
    // y grows downward, so adding makes a trough: at x = 6.5 frame 0 gives 15 + 3 = 18 and frame 1
    // gives 12. At x = T the sine has made two full turns and meets the next tile's x = 0.
    return 15.0f + 3.0f * std::sin((x / (T / 2) + 0.5f * float(frame)) * 6.2831853f);
}

// top is the height the strokes are measured from: the surface tile passes 14 and gets rows at 28
// and 42, the body passes -4 and gets rows at 10 and 24.
void liquidFlecks(Canvas& c, const Liquid& l, float top) {
    // Short strokes a little under the surface, evenly spaced so every cell matches.
    for (float x : {8.0f, 34.0f}) c.fill(rect(x, top + 14, 10, 2, 1), withAlpha(l.fleck, 0.55f));
    for (float x : {21.0f, 47.0f}) c.fill(rect(x - 2, top + 28, 8, 2, 1), withAlpha(l.fleck, 0.4f));
}

Canvas liquidBody(const Liquid& l) {
    Canvas c(kTile, kTile);
    // One flat colour, so bodies stacked under each other join without a seam.
    c.fill(rect(0, 0, T, T), mix(l.top, l.deep, 0.6f));
    liquidFlecks(c, l, -4);
    return c;
}

Canvas liquidSurface(const Liquid& l, int frame) {
    Canvas c(kTile, kTile);
    std::vector<Pt> wave;
    // 27 points, 2 pixels apart, include both edges, so the polygon and the crest line span the
    // full width. Nothing is painted above the wave.
    for (int i = 0; i <= 26; ++i) wave.push_back({T * float(i) / 26, waveY(T * float(i) / 26, frame)});
    std::vector<Pt> body = wave;
    body.push_back({T, T});
    body.push_back({0, T});
    // The gradient must end in the same 0.6 mix that liquidBody uses, or a line shows where the
    // surface cell meets the body below.
    c.fill(polygon(body), vertical(12, l.top, T, mix(l.top, l.deep, 0.6f)));
    c.fill(polyline(wave, 1.6f), l.crest);
    liquidFlecks(c, l, 14);
    return c;
}

// An editor marker: a tinted, dashed square with a picture in it.
Canvas marker(const Canvas& icon, Rgba tint, float maxSide = 42) {
    Canvas c(kTile, kTile);
    c.fill(rect(2, 2, 48, 48, 8), withAlpha(tint, 0.35f));
    for (int i = 0; i < 16; ++i) {
        float a = float(i) / 16.0f * 4;
        int side = int(a);
        float f = a - float(side);
        Pt p = side == 0 ? Pt{5 + 42 * f, 3} : side == 1 ? Pt{49, 5 + 42 * f} : side == 2 ? Pt{47 - 42 * f, 49} : Pt{3, 47 - 42 * f};
        c.fill(circle(p.x, p.y, 1.6f), withAlpha(darker(tint, 0.3f), 0.95f));
    }
    if (!icon.empty()) {
        // Icons shrink to fit but never grow: with maxSide 42 an icon 84 pixels tall is halved,
        // while one of 30 keeps its size. An empty icon leaves just the tinted square, and the
        // check also avoids dividing by zero.
        float s = std::min(1.0f, maxSide / float(std::max(icon.width(), icon.height())));
        c.drawScaled(icon, 26 - float(icon.width()) * s / 2, 26 - float(icon.height()) * s / 2, s);
    }
    return c;
}

Canvas arrowIcon(int dir) {   // 0 sideways, 1 up/down, 2 down
    Canvas c(44, 44);
    Canvas l = lift(false);
    // The lift picture is taken as 208 pixels wide, four cells of 52, and shrinks to 40, leaving 2
    // pixels on each side of the icon.
    c.drawScaled(l, 2, 16, 40.0f / 208.0f);
    auto arrow = [&](Pt a, Pt b) {
        // Makes a unit vector from a to b and lays the head out along and across it, so one
        // routine serves all directions. The points must differ, or len is zero. For {22, 12} to
        // {22, 2} the shaft's centre line stops at y = 6 and the head spans x = 16 to 28 at y =
        // 10.
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        float ux = dx / len, uy = dy / len;
        c.ink(unite(capsule(a, {b.x - ux * 4, b.y - uy * 4}, 1.8f),
                    polygon({b, {b.x - ux * 8 - uy * 6, b.y - uy * 8 + ux * 6}, {b.x - ux * 8 + uy * 6, b.y - uy * 8 - ux * 6}})),
              kWhite, 1.5f);
    };
    if (dir == 0) {
        arrow({22, 34}, {4, 34});
        arrow({22, 34}, {40, 34});
    } else if (dir == 1) {
        arrow({22, 12}, {22, 1 + 1.0f});
        arrow({22, 26}, {22, 42});
    } else {
        arrow({22, 24}, {22, 42});
    }
    return c;
}

// Decorations: small non-solid things standing on the tile's bottom.
Canvas deco(int kind) {
    Canvas c(kTile, kTile);
    const float g = 50;   // ground line
    // Kinds wrap after 24: kind 24 looks like 0 again, and 23 lands in default. A new picture
    // needs a larger divisor here and in the flower case, which takes the same remainder to choose
    // its colours.
    switch (kind % 24) {
        case 0:   // grass tuft
            // Tips drop 0.3 pixel for each pixel to the right: the blade at 16 is 20.4 high, the
            // one at 38 only 13.8.
            for (float x : {16.0f, 24.0f, 32.0f, 38.0f})
                c.ink(polygon({{x - 4, g}, {x - 1, g - 18 + (x - 24) * 0.3f}, {x + 3, g}}), hex(0x62D65A), 1.5f);
            break;
        case 1:
        case 2: {   // flower
            Rgba petal = kind % 24 == 1 ? kPink : kYellow;
            c.ink(capsule({26, g}, {26, 28}, 1.6f), hex(0x3FA34D), 1.2f);
            c.ink(rotated(ellipse(20, 36, 6, 3), 20, 36, -20), hex(0x62D65A), 1.2f);
            for (int i = 0; i < 5; ++i) {
                Pt p = polar({26, 22}, 6.5f, float(i) * 72 - 90);
                c.ink(circle(p.x, p.y, 4.5f), petal, 1.5f);
            }
            c.ink(circle(26, 22, 3.5f), kind % 24 == 1 ? kYellow : kOrange, 1.2f);
            break;
        }
        case 3: {   // bush
            Shape b = unite({circle(16, 40, 11), circle(27, 34, 14), circle(38, 40, 11), rect(6, 40, 42, 10, 5)});
            c.toon(b, hex(0x43A84A), 2.2f, 0.8f);
            c.fill(circle(22, 36, 2.2f), kRed);
            c.fill(circle(34, 42, 2.2f), kRed);
            break;
        }
        case 4: {   // fence
            for (float x : {8.0f, 26.0f, 44.0f}) c.toon(polygon({{x - 4, g}, {x - 4, 22}, {x, 17}, {x + 4, 22}, {x + 4, g}}), kWood, 2, 0.3f);
            // The rails span 0 to 52, so fences side by side join up.
            c.toon(rect(0, 26, 52, 6, 2), kWood, 2, 0.2f);
            c.toon(rect(0, 38, 52, 6, 2), kWood, 2, 0.2f);
            break;
        }
        case 5: {   // signpost with an arrow to the right
            c.toon(rect(23, 24, 6, 26, 2), kBrown, 2, 0.3f);
            c.toon(polygon({{8, 10}, {38, 10}, {47, 19}, {38, 28}, {8, 28}}), kWood, 2.2f, 0.4f);
            c.fill(capsule({14, 19}, {34, 19}, 1.6f), darker(kWood, 0.5f));
            break;
        }
        case 6: {   // mushroom
            c.toon(rect(21, 32, 10, 18, 4), hex(0xFFF1D6), 2, 0.3f);
            // Cutting the ellipse at its centre line, y = 34, leaves a dome with a flat underside.
            // The stem starts at 32, so the cap covers its top.
            Shape cap = intersect(ellipse(26, 34, 20, 18), rect(0, 0, 52, 34));
            c.toon(cap, kRed, 2.2f, 0.8f);
            for (Pt p : {Pt{18, 26}, Pt{30, 21}, Pt{36, 29}}) c.fill(circle(p.x, p.y, 3), kWhite);
            break;
        }
        case 7: c.toon(unite(ellipse(24, 44, 14, 8), ellipse(34, 46, 9, 5)), hex(0x9AA0AE), 2.2f, 0.8f); break;   // rock
        case 8: {   // small cactus
            c.toon(unite({capsule({26, g}, {26, 18}, 6), capsule({26, 34}, {16, 34}, 4), capsule({16, 34}, {16, 24}, 4)}),
                   hex(0x3FA34D), 2.2f, 0.5f);
            c.fill(circle(26, 14, 3), kPink);
            break;
        }
        case 9: {   // bones
            c.toon(capsule({12, 46}, {40, 42}, 3), hex(0xF1E3C8), 2, 0.3f);
            c.toon(circle(38, 34, 9), hex(0xF1E3C8), 2.2f, 0.4f);
            c.fill(circle(35, 33, 2.2f), kInk);
            c.fill(circle(41, 33, 2.2f), kInk);
            break;
        }
        case 10: {   // snowman
            c.toon(circle(26, 40, 10), kWhite, 2.2f, 0.6f);
            c.toon(circle(26, 22, 7.5f), kWhite, 2.2f, 0.6f);
            c.fill(polygon({{24, 22}, {14, 24}, {24, 25}}), kOrange);
            c.fill(circle(24, 19, 1.3f), kInk);
            c.toon(rect(19, 7, 14, 8, 1), kInk, 1, 0);
            break;
        }
        case 11: {   // little pine
            for (int i = 0; i < 3; ++i) {
                // Tiers start at y = 8, 19 and 30 and are 16 high, so each overlaps the one above
                // by 5, while the half widths grow from 8 to 12 to 16.
                float top = 8.0f + 11.0f * float(i);
                c.toon(polygon({{26, top}, {26 + 8.0f + 4 * float(i), top + 16}, {26 - 8.0f - 4 * float(i), top + 16}}), hex(0x2E8B57), 2, 0.3f);
            }
            c.toon(rect(23, 42, 6, 8, 1), kBrown, 2, 0);
            break;
        }
        case 12: {   // ice crystal
            c.ink(polygon({{22, g}, {18, 30}, {24, 12}, {30, 30}, {28, g}}), hex(0xBDE0FE), 2);
            c.ink(polygon({{32, g}, {32, 34}, {38, 24}, {42, 36}, {40, g}}), hex(0xA2D2FF), 2);
            break;
        }
        case 13: {   // crystal cluster
            c.fill(circle(26, 38, 20), withAlpha(hex(0x4CF0D0), 0.2f));
            for (int k = -1; k <= 1; ++k) {
                float h = k == 0 ? 36.0f : 24.0f, x = 26.0f + float(k) * 10;
                // Each crystal turns about its own foot at (x, g), by -16, 0 or 16 degrees, so the
                // cluster fans out while the feet stay on the ground line.
                c.ink(rotated(polygon({{x - 5, g}, {x - 5, g - h + 6}, {x, g - h}, {x + 5, g - h + 6}, {x + 5, g}}), x, g, float(k) * 16),
                      hex(0x4CF0D0), 1.6f);
            }
            break;
        }
        case 14: {   // glowing mushrooms
            c.fill(circle(26, 38, 20), withAlpha(hex(0xC77DFF), 0.2f));
            for (Pt p : {Pt{18, 40}, Pt{32, 34}}) {
                c.toon(rect(p.x - 2, p.y, 4, g - p.y, 2), hex(0xE0D4F5), 1.5f, 0);
                c.toon(intersect(ellipse(p.x, p.y + 1, 9, 8), rect(0, 0, 52, p.y + 1)), kViolet, 1.8f, 0.5f);
            }
            break;
        }
        case 15: c.toon(polygon({{12, g}, {22, 20}, {26, 8}, {31, 22}, {40, g}}), hex(0x6B5683), 2.2f, 0.8f); break;   // stalagmite
        case 16: {   // chain
            // Links are 11 pixels across, 2 x (4 + 1.5), and 10 apart, so neighbours overlap by
            // one and read as a chain.
            for (int i = 0; i < 5; ++i) c.ink(ring(26, 4.0f + 10.0f * float(i), 4, 1.5f), kSteel, 1.2f);
            break;
        }
        case 17: {   // wall torch
            c.toon(rect(23, 26, 6, 16, 2), kBrown, 2, 0.3f);
            c.fill(circle(26, 20, 12), withAlpha(hex(0xFFB703), 0.25f));
            c.ink(smoothUnite(circle(26, 20, 6), polygon({{21, 19}, {26, 4}, {31, 19}}), 2), hex(0xFF9F1C), 1.5f);
            c.fill(circle(26, 21, 3), hex(0xFFE066));
            break;
        }
        case 18: {   // banner
            c.toon(rect(6, 4, 40, 4, 2), kBrown, 2, 0);
            c.toon(polygon({{10, 8}, {42, 8}, {42, 46}, {26, 38}, {10, 46}}), kRed, 2.2f, 0.4f);
            c.ink(star(26, 22, 7, 3, 5), kGold, 1.2f);
            break;
        }
        case 19: {   // castle window
            Shape w = unite(rect(14, 18, 24, 30, 2), circle(26, 18, 12));
            c.fill(grow(w, 3), hex(0x6A6F82));
            c.fill(w, hex(0x1D2150));
            c.fill(rect(25, 8, 2, 40), hex(0x6A6F82));
            c.fill(rect(14, 28, 24, 2), hex(0x6A6F82));
            c.fill(circle(20, 20, 2), withAlpha(kYellow, 0.9f));
            break;
        }
        case 20: {   // barrel
            Shape b = rect(12, 16, 28, 34, 9);
            c.toon(b, kWood, 2.2f, 0.6f);
            for (float y : {22.0f, 42.0f}) c.fill(intersect(b, rect(0, y, 52, 3)), kIron);
            break;
        }
        case 21: {   // lantern on a post
            c.toon(rect(24, 26, 4, 24, 1.5f), kIron, 1.8f, 0);
            c.fill(circle(26, 18, 14), withAlpha(kYellow, 0.25f));
            c.toon(rect(19, 10, 14, 16, 3), hex(0xFFE066), 2, 0.3f);
            c.fill(rect(18, 7, 16, 4, 2), kIron);
            break;
        }
        case 22: {   // gravestone
            Shape s = unite(rect(14, 22, 24, 28, 2), circle(26, 22, 12));
            c.toon(s, hex(0x9AA0AE), 2.2f, 0.6f);
            c.fill(rect(24, 20, 4, 16, 1), darker(hex(0x9AA0AE), 0.4f));
            c.fill(rect(19, 25, 14, 4, 1), darker(hex(0x9AA0AE), 0.4f));
            break;
        }
        default: {   // tall grass with a butterfly
            for (float x : {10.0f, 18.0f, 27.0f, 36.0f, 43.0f})
                c.ink(polygon({{x - 3, g}, {x + 2, g - 26}, {x + 3, g}}), hex(0x4CAF50), 1.3f);
            c.ink(unite(ellipse(33, 14, 4, 3), ellipse(39, 14, 4, 3)), kYellow, 1.2f);
            break;
        }
    }
    return c;
}

}  // namespace

Canvas tileset(const std::map<std::string, Canvas>& icons, std::vector<TileNote>* notes) {
    // A missing name gives an empty canvas, which marker() turns into a bare tinted square, so an
    // absent icon does not stop the sheet.
    auto icon = [&](const std::string& name) {
        auto it = icons.find(name);
        return it == icons.end() ? Canvas() : it->second;
    };
    const Rgba enemy = hex(0xFF4D5E), pick = hex(0xFFD93D), liftTint = hex(0x5CC8FF), place = hex(0x5DD35B),
               hidden = hex(0xC77DFF);
    std::map<int, std::pair<std::string, TileFn>> tiles;
    // A later put for the same GID silently replaces the earlier one. The functions are stored
    // here and run further down; many hold references to locals of this call, so they must not
    // outlive it.
    auto put = [&](int gid, const std::string& what, TileFn f) { tiles[gid] = {what, std::move(f)}; };

    // Ground of the five themes: a top tile and a fill tile each.
    const char* themeNames[5] = {"meadow", "desert", "snow", "cave", "castle"};
    for (int t = 1; t <= 5; ++t) {
        // t is captured by value because the function runs after the loop has ended. Tops take
        // GIDs 37 to 41 and fills 13 to 17.
        put(36 + t, std::string(themeNames[t - 1]) + " ground, top", [t] { return topTile(theme(t), t, 0); });
        put(12 + t, std::string(themeNames[t - 1]) + " ground, fill", [t] { return fillTile(theme(t), t); });
    }
    put(1, "meadow ground, top", [] { return topTile(theme(1), 1, 0); });
    put(2, "meadow ground, fill with stones", [] {
        Canvas c = fillTile(theme(1), 1);
        speckle(c, 7, 3, hex(0x9AA0AE), 3, 5, 8);
        return c;
    });
    put(25, "meadow ground, top, left end", [] { return topTile(theme(1), 1, 1); });
    put(26, "meadow ground, top, right end", [] { return topTile(theme(1), 1, 2); });
    put(28, "desert ground, top, left end", [] { return topTile(theme(2), 2, 1); });
    put(29, "desert ground, top, right end", [] { return topTile(theme(2), 2, 2); });
    put(3, "dark stone (second kind of ground)", [] { return bricks(hex(0x4A4E69), false); });
    put(4, "dark brick wall (second kind of ground)", [] { return bricks(hex(0x7D4E57), false); });
    put(5, "stone block", [] { return block(hex(0xA3A9B8), 1); });
    put(49, "wooden crate", [] { return block(kWood, 2); });
    put(50, "sandstone block", [] { return block(hex(0xE0A458), 0); });
    put(51, "ice block", [] { return block(hex(0x9BD0F5), 4); });
    put(52, "crystal rock block", [] { return block(hex(0x6B5683), 3); });
    put(53, "castle block", [] { return block(hex(0x8D99AE), 1); });
    put(54, "steel block", [] { return block(kSteel, 1); });
    put(61, "plank block", [] { return plank(false); });
    put(62, "log end", [] { return plank(true); });
    put(73, "pipe top, left half", [] { return pipe(true, true); });
    put(74, "pipe top, right half", [] { return pipe(true, false); });
    put(75, "pipe, left half", [] { return pipe(false, true); });
    put(76, "pipe, right half", [] { return pipe(false, false); });
    put(77, "column top", [] { return pillar(true); });
    put(78, "column", [] { return pillar(false); });
    put(19, "used block (a bumped brick)", usedBlock);
    put(31, "stone brick (breakable)", [] { return bricks(hex(0x7E8CC2), true); });
    put(32, "brick (breakable)", [] { return bricks(hex(0xE76F51), true); });
    put(33, "coin brick", coinBlock);
    put(34, "hidden brick (editor only; shows once bumped)", hiddenBrick);
    put(35, "spikes (hurt tile)", spikes);
    put(68, "bridge, left end", [] { return bridge(0, false); });
    put(69, "bridge, middle", [] { return bridge(1, false); });
    put(70, "bridge, right end", [] { return bridge(2, false); });
    put(85, "rope bridge, left end", [] { return bridge(0, true); });
    put(86, "rope bridge, middle", [] { return bridge(1, true); });
    // The same picture as 86, so that 85 to 88 can stand as one bridge four cells wide.
    put(87, "rope bridge, middle", [] { return bridge(1, true); });
    put(88, "rope bridge, right end", [] { return bridge(2, true); });
    put(22, "signpost (stays, not solid)", [] { return deco(5); });
    // Water and lava: pictures only, nothing solid; a hero who falls in is lost.
    put(55, "water, surface", [] { return liquidSurface(kWater, 0); });
    put(56, "water, surface (second frame)", [] { return liquidSurface(kWater, 1); });
    put(57, "water", [] { return liquidBody(kWater); });
    put(58, "lava, surface", [] { return liquidSurface(kLava, 0); });
    // The second frame is five GIDs after the first for lava but only one for water, so code that
    // swaps them cannot use one fixed step.
    put(63, "lava, surface (second frame)", [] { return liquidSurface(kLava, 1); });
    put(64, "lava", [] { return liquidBody(kLava); });

    // Markers: the game puts the object there and takes the tile away (or hides it).
    put(20, "marker: gold coin", [&] { return marker(coin(0), pick); });
    put(21, "marker: star under a brick", [&] { return marker(starPickup(0), hidden); });
    put(23, "marker: heart under a brick", [&] { return marker(heart(0), hidden); });
    put(24, "marker: life heart under a brick", [&] { return marker(lifeHeart(), hidden); });
    put(36, "marker: clock under a brick", [&] { return marker(clockPickup(0), hidden); });
    put(59, "marker: bullet pick-up", [&] { return marker(bulletPowerup(), pick); });
    put(60, "marker: bullet source", [&] { return marker(bullet(), pick); });
    put(83, "marker: gem", [&] { return marker(gem(0, kViolet), pick); });
    // 46 keeps the 44 pixel lift icon at full size; the default of 42 would shrink it.
    put(7, "marker: side lift (4 cells wide)", [&] { return marker(arrowIcon(0), liftTint, 46); });
    put(91, "marker: lift (4 cells wide)", [&] { return marker(arrowIcon(1), liftTint, 46); });
    put(103, "marker: drop lift (4 cells wide)", [&] { return marker(arrowIcon(2), liftTint, 46); });
    put(45, "marker: hero start", [&] { return marker(icon("hero"), place); });
    put(46, "marker: goal", [&] { return marker(icon("end"), place); });
    // The names are keys into icons and must match them letter for letter, or the marker stays
    // without a picture.
    const std::pair<int, const char*> enemies[] = {
        {44, "sword"},         {119, "boss"},     {121, "normal1"},     {122, "ghost"},  {123, "normal_attack"},
        {124, "prick"},        {125, "fly"},      {126, "jump_water"},  {127, "mather"}, {128, "sewer"},
        {129, "fly2"},         {130, "battery_attack"}, {131, "normal_attack2"}, {133, "jump_fire"},
    };
    for (auto [gid, name] : enemies) {
        std::string n = name;
        // n is copied because the loop's string is gone by the time the function runs; icon and
        // enemy live until tileset() returns, so references are enough.
        put(gid, "marker: " + n, [&, n] { return marker(icon(n), enemy); });
    }

    // Decorations on every GID left over.
    int next = 0;
    for (int gid = 1; gid <= kTileColumns * kTileRows; ++gid) {
        if (tiles.count(gid)) continue;
        // Kinds are dealt out in rising GID order: 6, 8 and 9 get 0, 1 and 2. Giving one of these
        // GIDs a tile of its own moves every later decoration to another picture, and maps that
        // use them would look different.
        int kind = next++;
        put(gid, "decoration", [kind] { return deco(kind); });
    }

    Canvas sheet(kTilesetSide, kTilesetSide);
    for (const auto& [gid, entry] : tiles) {
        // GIDs start at 1, hence the subtraction: GID 1 is column 0, row 0, and kTileColumns + 1
        // opens the second row.
        int col = (gid - 1) % kTileColumns, row = (gid - 1) / kTileColumns;
        int x = kTileMargin + col * (kTile + kTileSpacing), y = kTileMargin + row * (kTile + kTileSpacing);
        Canvas tile = entry.second();
        // Edge pixels repeated into the gap, so scaled drawing shows no seams.
        const int e = kTileSpacing / 2;
        for (int j = -e; j < kTile + e; ++j)
            for (int i = -e; i < kTile + e; ++i)
                sheet.setPixel(x + i, y + j, tile.pixel(std::clamp(i, 0, kTile - 1), std::clamp(j, 0, kTile - 1)));
        // notes may be null when only the picture is wanted; otherwise the entries arrive in
        // rising GID order, as the map is sorted.
        if (notes) notes->push_back({gid, entry.first});
    }
    return sheet;
}

}  // namespace contentgen::art
