/*
 * Collects pictures of the generated art as full-width rows and stacks them into one tall canvas.
 * The section methods paint their own rows and pass them to add(), and finish() copies them out in
 * that order, so the order of calls is the order on the sheet. Layouts are trees with y upward
 * while canvases have y downward; drawNode walks a tree with one accumulated transform, and the
 * flip is made in drawLayout. Screen states such as a locked level are made by changing copies of
 * the layouts, so the lists passed in stay as they were.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Palette.h"
#include "Rigs.h"
#include "TextArt.h"

namespace contentgen {

using art::TextArt;

namespace {

const Rgba kSheetBack = hex(0x30304A);
const Rgba kLabel = hex(0xF2F2F7);

// The outline is fixed at 2 in the ink colour, so captions stay readable on the sheet's dark
// ground and over tiles alike.
Canvas label(const std::string& s, int size, Rgba col = kLabel) { return TextArt::styled(s, size, solid(col), 2, kInk); }

// Squares of 12 px laid from the top left, to show where a picture is transparent. The last column
// and row are cut to fit: a width of 30 gives squares of 12, 12 and 6.
void checker(Canvas& c, float x, float y, float w, float h) {
    for (float j = 0; j < h; j += 12)
        for (float i = 0; i < w; i += 12) {
            bool odd = (int(i / 12) + int(j / 12)) % 2 == 1;
            c.fill(rect(x + i, y + j, std::min(12.0f, w - i), std::min(12.0f, h - j)), odd ? hex(0xB8BCCB) : hex(0xD9DCE6));
        }
}

// The frame lies wholly outside the box: the outer rectangle grows by t on each side and the box
// itself is cut out, so the framed picture is not covered.
void frameBox(Canvas& c, float x, float y, float w, float h, Rgba col, float t = 1.5f) {
    c.fill(subtract(rect(x - t, y - t, w + 2 * t, h + 2 * t), rect(x, y, w, h)), col);
}

// Returns null for an unknown name, and callers test for it. The pointer leads into the map, so it
// holds only while that entry stays there.
const Canvas* findPicture(const std::map<std::string, Canvas>& pictures, const std::string& name) {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : &it->second;
}

// Draws one node and then its children. `parent` maps the parent's own space to the layout's root
// space, y upward; toCanvas is applied last and is the same for the whole tree. Tracks are not
// read, so a layout shows in its resting state.
void drawNode(Canvas& frame, const LayoutNode& n, const Affine& parent, const std::map<std::string, Canvas>& pictures,
              const Affine& toCanvas) {
    // An unset `visible` counts as shown. A hidden node returns before the recursion, so its whole
    // subtree disappears with it.
    if (n.visible && !*n.visible) return;
    float w = 0, h = 0;
    const Canvas* pic = nullptr;
    Canvas textPic;
    // A picture missing from the map leaves pic null: nothing is painted for the node, but its
    // children are still visited.
    if (n.type == "Sprite" || n.type == "ImageView" || n.type == "LoadingBar") pic = findPicture(pictures, n.picture);
    if (n.type == "Button") pic = findPicture(pictures, n.normal);
    if (n.type == "Text" && !n.text.empty()) {
        Rgba col{float(n.color[0]) / 255, float(n.color[1]) / 255, float(n.color[2]) / 255, 1};
        Rgba out = n.outlineColor ? Rgba{float((*n.outlineColor)[0]) / 255, float((*n.outlineColor)[1]) / 255,
                                         float((*n.outlineColor)[2]) / 255, 1}
                                  : Rgba{};
        textPic = TextArt::styled(n.text, n.fontSize, solid(col), float(n.outlineSize), out);
        pic = &textPic;
    }
    // The picture's own size wins over the node's `size`, which serves only nodes without a
    // picture. With neither, the box is 0 x 0 and the anchor has no effect.
    if (pic) {
        w = float(pic->width());
        h = float(pic->height());
    } else if (n.size) {
        w = (*n.size)[0];
        h = (*n.size)[1];
    }
    // Nodes and panels hang from their bottom-left corner by default, the other types from their
    // centre. An explicit anchor replaces either default.
    float ax = n.type == "Node" || n.type == "Panel" ? 0.0f : 0.5f, ay = ax;
    if (n.anchor) {
        ax = (*n.anchor)[0];
        ay = (*n.anchor)[1];
    }
    float sx = n.scale ? (*n.scale)[0] : 1.0f, sy = n.scale ? (*n.scale)[1] : 1.0f;
    // Read from right to left: move the anchor point to the origin, scale around it, then move to
    // the node's position. A 140 x 146 button with the centre anchor gets its bottom-left corner
    // at (-70, -73) from its position, and its children count from that corner.
    Affine local = Affine::translate(n.x, n.y) * Affine::scale(sx, sy) * Affine::translate(-ax * w, -ay * h);
    Affine world = parent * local;
    if (pic) {
        // Turns picture rows, which run downward, into local y, which runs upward: row 0 lands at
        // h and row h at 0. Together with the flip in toCanvas the picture comes out upright.
        // Opacity applies to this picture only and is not handed down to the children.
        Affine picToLocal{1, 0, 0, -1, 0, h};
        frame.draw(*pic, toCanvas * world * picToLocal, float(n.opacity.value_or(255)) / 255.0f);
    }
    if (n.type == "Button" && !n.text.empty()) {
        Canvas t = TextArt::styled(n.text, n.fontSize, solid(palette::kWhite), 3, kInk);
        // Moves to the top-left corner of the caption, centred in the button. The flip that
        // follows lets the rows run down from there, so no caption height has to be added a second
        // time.
        Affine centre = world * Affine::translate(w / 2 - float(t.width()) / 2, h / 2 + float(t.height()) / 2);
        frame.draw(t, toCanvas * centre * Affine{1, 0, 0, -1, 0, 0});
    }
    // Children come after their parent and in list order, so later ones cover earlier ones. The
    // layouts rely on this, for instance to put a lit gem over its blank.
    for (const auto& c : n.children) drawNode(frame, c, world, pictures, toCanvas);
}

// Depth first, the node itself included, so with repeated names the first in tree order is
// returned. The pointer leads into the tree and is lost if a children list on the way to it is
// resized.
LayoutNode* findNode(LayoutNode& n, const std::string& name) {
    if (n.name == name) return &n;
    for (auto& c : n.children)
        if (LayoutNode* f = findNode(c, name)) return f;
    return nullptr;
}

// An unknown name is ignored here, unlike the places below that use findNode's result directly.
void setVisible(Layout& l, const std::string& name, bool v) {
    if (LayoutNode* n = findNode(l.root, name)) n->visible = v;
}

// The backdrop a screen is seen over: the play field dimmed, or the dark intro colour.
Canvas backdrop(const Canvas& far, const Canvas& near, float dim) {
    Canvas c(1136, 640);
    // Both pictures stand on the bottom edge. A far picture 720 high starts at -80, so its top 80
    // rows are cut off; a near one 440 high starts at 200.
    c.draw(far, 0, 640 - float(far.height()));
    c.draw(near, 0, 640 - float(near.height()));
    c.fill(rect(0, 0, 1136, 640), Rgba{0, 0, 0, dim});
    return c;
}

}  // namespace

void drawLayout(Canvas& frame, const Layout& layout, const std::map<std::string, Canvas>& pictures, float ox, float oy,
                float scale) {
    // The layout's origin goes to (ox, oy) and y is turned over. With an origin of (568, 320) and
    // scale 1, a node at (0, 150) lands at (568, 170).
    Affine toCanvas{scale, 0, 0, -scale, ox, oy};
    drawNode(frame, layout.root, Affine{}, pictures, toCanvas);
}

void ContactSheet::add(Canvas block) { blocks_.push_back(std::move(block)); }

void ContactSheet::heading(const std::string& title) {
    Canvas c(width_, 70);
    c.fill(rect(0, 0, float(width_), 70), hex(0x1F1F33));
    Canvas t = label(title, 40, hex(0xFFD93D));
    c.draw(t, 20, 35 - float(t.height()) / 2);
    add(std::move(c));
}

// Works in two passes: first it measures a cell for each picture with its caption, then it fills
// rows from left to right. A row's height depends on its tallest cell, so the row's canvas can be
// made only once its members are known.
void ContactSheet::frames(const SpriteSheet& sheet, float scale) {
    struct Item {
        const std::string* name;
        const Canvas* pic;
        Canvas caption;
        float w, h;
    };
    std::vector<Item> items;
    for (const auto& [name, pic] : sheet.pictures()) {
        Canvas cap = label(name, 16);
        // A cell is as wide as the wider of picture and caption, so a long name under a tiny
        // picture does not run into its neighbour.
        float w = std::max(float(pic.width()) * scale, float(cap.width())) + 20;
        items.push_back({&name, &pic, cap, w, float(pic.height()) * scale + float(cap.height()) + 24});
    }
    size_t i = 0;
    while (i < items.size()) {
        float x = 16, rowH = 0;
        size_t j = i;
        // The `j == i` part takes at least one item into each row. Without it an item wider than
        // the sheet would never fit, i would never advance and the outer loop would not end.
        while (j < items.size() && (x + items[j].w < float(width_) - 16 || j == i)) {
            rowH = std::max(rowH, items[j].h);
            x += items[j].w + 8;
            ++j;
        }
        Canvas row(width_, int(rowH) + 10);
        row.fill(rect(0, 0, float(width_), rowH + 10), kSheetBack);
        x = 16;
        for (size_t k = i; k < j; ++k) {
            const Item& it = items[k];
            float pw = float(it.pic->width()) * scale, ph = float(it.pic->height()) * scale;
            float px = x + (it.w - pw) / 2;
            checker(row, px, 8, pw, ph);
            row.drawScaled(*it.pic, px, 8, scale);
            // Caption starts 4 px below the picture, whose top is at 8, so it follows each
            // picture's own height rather than the row's.
            row.draw(it.caption, x + (it.w - float(it.caption.width())) / 2, 12 + ph);
            x += it.w + 8;
        }
        add(std::move(row));
        i = j;
    }
}

// Two themes go in a row, each as a double-width screen at half size. `near` and `light` must be
// at least as long as `far`, and `far` at most as long as the names table.
void ContactSheet::backgrounds(const std::vector<Canvas>& far, const std::vector<Canvas>& near,
                               const std::vector<Canvas>& light) {
    const char* names[5] = {"1 meadow", "2 desert", "3 snow", "4 cave", "5 castle"};
    for (size_t t = 0; t < far.size(); t += 2) {
        Canvas row(width_, 400);
        row.fill(rect(0, 0, float(width_), 400), kSheetBack);
        for (size_t k = t; k < std::min(far.size(), t + 2); ++k) {
            // Two copies of each picture side by side, the near ones shifted, so both seams show.
            Canvas screen(2272, 720);
            screen.draw(far[k], 0, 0);
            screen.draw(far[k], 1136, 0);
            // The near copies are 1136 apart like the far ones, but start at -380 so that their
            // seams fall at 756 and 1892, away from the far seam at 1136. The third copy fills the
            // right end, since the second stops at 1892.
            screen.draw(near[k], -380, 720 - float(near[k].height()));
            screen.draw(near[k], 756, 720 - float(near[k].height()));
            screen.draw(near[k], 1892, 720 - float(near[k].height()));
            screen.draw(light[k], 2272 - float(light[k].width()), 0);
            float x = 16 + float(k - t) * 1192;
            row.drawScaled(screen, x, 30, 0.5f);
            // Seam positions at half size: 1136, 756 and 1892 become 568, 378 and 946. The ticks
            // start at 390, just under the screen, which covers 30 to 390.
            for (float seam : {568.0f, 378.0f, 946.0f}) row.fill(rect(x + seam - 1, 390, 2, 8), hex(0xFFD93D));
            Canvas cap = label(std::string(names[k]) + ": far seam at the middle, near seams at the yellow ticks", 20);
            row.draw(cap, x, 2);
        }
        add(std::move(row));
    }
}

void ContactSheet::tileset(const Canvas& tiles) {
    float s = 1.5f;
    Canvas row(width_, int(float(tiles.height()) * s) + 40);
    row.fill(rect(0, 0, float(width_), float(row.height())), kSheetBack);
    checker(row, 16, 16, float(tiles.width()) * s, float(tiles.height()) * s);
    row.drawScaled(tiles, 16, 16, s);
    for (int gid = 1; gid <= art::kTileColumns * art::kTileRows; ++gid) {
        // GIDs count from 1, row by row. With the figures in the caption below, GID 14 is column
        // 1, row 1, and its tile starts at 16 + 1.5 * (4 + 60) = 112 both ways. Changing the
        // constants calls for a new caption, which is plain text.
        int col = (gid - 1) % art::kTileColumns, r = (gid - 1) / art::kTileColumns;
        float x = 16 + s * float(art::kTileMargin + col * (art::kTile + art::kTileSpacing));
        float y = 16 + s * float(art::kTileMargin + r * (art::kTile + art::kTileSpacing));
        Canvas n = label(std::to_string(gid), 14, hex(0xFFFFFF));
        row.draw(n, x - 2, y - 4);
    }
    Canvas cap = label("12 columns x 12 rows, 52 px tiles, margin 4, spacing 8: GID = 1 + row * 12 + column", 24);
    row.draw(cap, 16 + float(tiles.width()) * s + 30, 30);
    add(std::move(row));
}

// Shows each movement as five poses standing on a common floor line, with a new row begun when the
// next movement does not fit. Scale and cell size are worked out once from the first movement's
// first frame, so poses can be compared across the whole armature.
void ContactSheet::armature(const Rig& rig) {
    rigs::Size cs = rigs::contentSize(rig.name());
    Box setup = rig.bounds(rig.pose(rig.movements().empty() ? nullptr : &rig.movements()[0], 0));
    float tall = std::max(setup.height(), cs.h);
    // Fits the taller of pose and content box into 190 px but never enlarges beyond 1.6: a height
    // of 380 gives 0.5, a height of 100 gives 1.6. The lower bound of 1 prevents a division by
    // zero for an empty box.
    float s = std::min(1.6f, 190.0f / std::max(tall, 1.0f));
    // The extra 35 % and 30 px leave room for poses that reach further than the first one, from
    // which the width is measured.
    float cellW = std::max({setup.width(), cs.w, 60.0f}) * s * 1.35f + 30;
    char title[160];
    std::snprintf(title, sizeof title, "%s   box %.0f x %.0f   content size %s", rig.name().c_str(), double(setup.width()),
                  double(setup.height()), cs.w > 0 ? (std::to_string(int(cs.w)) + " x " + std::to_string(int(cs.h))).c_str() : "none");
    float rowH = tall * s + 90;
    float x = 16;
    Canvas row(width_, int(rowH));
    row.fill(rect(0, 0, float(width_), rowH), kSheetBack);
    row.draw(label(title, 22, hex(0xFFD93D)), 16, 4);
    // The row is moved away, so a new canvas must be made before anything else is painted. The
    // title is not repeated on the rows that follow.
    auto flush = [&]() {
        add(std::move(row));
        row = Canvas(width_, int(rowH));
        row.fill(rect(0, 0, float(width_), rowH), kSheetBack);
        x = 16;
    };
    for (const auto& m : rig.movements()) {
        const int poses = 5;
        float need = cellW * float(poses) + 20;
        if (x + need > float(width_)) flush();
        Canvas cap = label(m.name + " (" + std::to_string(m.duration) + (m.loop ? " frames, loop)" : " frames, once)"), 18);
        row.draw(cap, x, 34);
        for (int p = 0; p < poses; ++p) {
            // A loop's end is its beginning again, so it is divided by 5 and the end left out: 20
            // frames give 0, 4, 8, 12, 16. A movement played once is divided by 4 to include its
            // last frame: 0, 5, 10, 15, 20.
            float f = float(m.duration) * float(p) / float(m.loop ? poses : poses - 1);
            auto pose = rig.pose(&m, f);
            float ox = x + cellW * (float(p) + 0.5f), oy = rowH - 14;
            row.fill(rect(x + cellW * float(p) + 4, oy, cellW - 8, 1.5f), hex(0x8888AA));
            if (cs.w > 0) frameBox(row, ox - cs.w * s / 2, oy - cs.h * s, cs.w * s, cs.h * s, hex(0x4CC9F0), 1.0f);
            rig.draw(row, pose, ox, oy, s, false);
            Box b = rig.bounds(pose);
            // Box coordinates run upward from the rig's origin, so the top edge on the canvas
            // comes from y1, not y0. The hit box below is turned over the same way.
            frameBox(row, ox + b.x0 * s, oy - b.y1 * s, b.width() * s, b.height() * s, hex(0x5DD35B), 1.0f);
            Box hb;
            if (rig.hitBounds(pose, hb)) {
                frameBox(row, ox + hb.x0 * s, oy - hb.y1 * s, hb.width() * s, hb.height() * s, hex(0xFF4D5E), 1.0f);
            }
            row.fill(circle(ox, oy, 2.5f), hex(0xFFD93D));
        }
        x += need;
    }
    // The last row is still open after the loop. This also keeps the title of a rig without
    // movements.
    add(std::move(row));
}

// First paints one full-size shot per screen, giving some of them a typical game state, then lays
// the shots out at half size. The node names used here must match those built in Layouts.cpp,
// since most findNode results are used without a test.
void ContactSheet::layouts(const std::vector<Layout>& layouts, const std::map<std::string, Canvas>& pictures,
                           const Rig* hero, const Rig* boss) {
    const Canvas* far = findPicture(pictures, "bg1");
    const Canvas* near = findPicture(pictures, "bg2");
    // If either background is missing, the shots get an empty transparent canvas, and the layouts
    // are still drawn.
    Canvas play = far && near ? backdrop(*far, *near, 0.0f) : Canvas(1136, 640);
    Canvas dim = far && near ? backdrop(*far, *near, 0.6f) : Canvas(1136, 640);
    Canvas dark(1136, 640);
    dark.clear(hex(0x191919));
    std::vector<std::pair<std::string, Canvas>> shots;
    // Paints on a copy, so one backdrop serves many shots. `draw` runs before shot returns, which
    // is why the callers can capture loop variables by reference.
    auto shot = [&](const std::string& title, const Canvas& back, const std::function<void(Canvas&)>& draw) {
        Canvas f = back;
        draw(f);
        shots.push_back({title, f});
    };
    // Falls back to the first layout for an unknown file, so the list must not be empty; the only
    // call comes from inside the loop over that list.
    auto byFile = [&](const std::string& file) -> const Layout& {
        for (const auto& l : layouts)
            if (l.file == file) return l;
        return layouts.front();
    };
    for (const auto& l : layouts) {
        const std::string& file = l.file;
        if (file == "node/LevelItemNode.csb") {
            shot(file + " (levels 1-10, reached 3)", dim, [&](Canvas& f) {
                for (int r = 1; r <= 2; ++r)
                    for (int c = 1; c <= 5; ++c) {
                        int level = c + (r == 2 ? 5 : 0);
                        Layout item = l;
                        findNode(item.root, "levelTxt")->text = std::to_string(level);
                        // Level 1 shows three gems, level 2 only the middle one and level 3 none,
                        // so three different outcomes appear beside the locked levels from 4 on.
                        for (int g = 1; g <= 3; ++g) setVisible(item, "gem" + std::to_string(g) + "Sp", level == 1 || (level == 2 && g == 2));
                        if (level > 3) {
                            LayoutNode* b = findNode(item.root, "levelBtn");
                            // drawNode paints only a button's `normal` picture, so the disabled
                            // look is shown by putting that picture in its place.
                            b->normal = b->disabled;
                            for (int g = 1; g <= 3; ++g) setVisible(item, "gemBlank" + std::to_string(g) + "Sp", false);
                        }
                        // The row's height counted from the bottom is turned into a canvas
                        // position: row 1 gives 213.3 and row 2 gives 426.7 from the top, while
                        // column 1 is at 189.3.
                        drawLayout(f, item, pictures, float(c) * 1136.0f / 6.0f, 640.0f - (640.0f - float(r) * 640.0f / 3.0f), 1);
                    }
            });
        } else if (file == "node/StageNode.csb") {
            shot(file + " (completed, two gems)", dim, [&](Canvas& f) {
                Layout st = l;
                setVisible(st, "gem3Sp", false);
                drawLayout(f, st, pictures, 568, 320, 1);
            });
            shot(file + " (failed)", dim, [&](Canvas& f) {
                Layout st = l;
                setVisible(st, "gemNode", false);
                LayoutNode* next = findNode(st.root, "nextBtn");
                next->normal = next->disabled;
                // The hero goes in before the layout, so the ribbon and buttons lie over him.
                if (hero) hero->draw(f, hero->pose(hero->findMovement("dead"), 0), 568, 320, 1.5f, false);
                drawLayout(f, st, pictures, 568, 320, 1);
            });
        } else if (file == "node/TopLeftHudNode.csb" || file == "node/TopRightHudNode.csb") {
            // The right half is drawn together with the left one, so its own turn in the loop is
            // skipped.
            if (file == "node/TopRightHudNode.csb") continue;
            shot("node/TopLeftHudNode.csb and node/TopRightHudNode.csb with the controls", play, [&](Canvas& f) {
                Layout right = byFile("node/TopRightHudNode.csb");
                setVisible(right, "gem1Sp", true);
                // Origins are the two top corners of the frame. The HUD nodes have negative y,
                // which the flip turns into distances down from the edge: the pause button at (50,
                // -48) lands at (50, 48).
                drawLayout(f, l, pictures, 0, 0, 1);
                drawLayout(f, right, pictures, 1136, 0, 1);
                const std::pair<const char*, Pt> buttons[] = {
                    {"button/left.png", {110, 90}}, {"button/right_pressed.png", {310, 90}},
                    {"button/jump.png", {1136 - 140, 110}}, {"button/fire.png", {1136 - 80, 290}}};
                // Positions are button centres measured from the bottom left, hence 640 - y: the
                // left arrow at (110, 90) is centred at (110, 550) on the canvas.
                for (auto [name, p] : buttons)
                    if (const Canvas* b = findPicture(pictures, name))
                        f.draw(*b, p.x - float(b->width()) / 2, 640 - p.y - float(b->height()) / 2);
            });
        } else if (file == "node/BossHpNode.csb") {
            shot(file + " (over the boss, 60 %)", play, [&](Canvas& f) {
                if (!boss) return;
                auto pose = boss->pose(boss->findMovement("run"), 0);
                boss->draw(f, pose, 568, 560, 1, false);
                Layout bar = l;
                findNode(bar.root, "hpBar")->percent = 60;
                Box b = boss->bounds(pose);
                // The bar floats 25 px above the boss, who stands at 560: with a box 200 high its
                // origin is at 335.
                drawLayout(f, bar, pictures, 568, 560 - (b.height() + 25), 1);
            });
        } else if (file == "node/ReviveNode.csb") {
            shot(file + " (video ready)", dim, [&](Canvas& f) {
                Layout rv = l;
                // The side-by-side buttons are hidden and the middle one, hidden in the layout
                // itself, is shown instead.
                for (const char* n : {"videoBtn", "gemBtn", "gemMiddleBtn", "bgHeadImage", "gemBarNode"}) setVisible(rv, n, false);
                setVisible(rv, "videoMiddleBtn", true);
                drawLayout(f, rv, pictures, 568, 320, 1);
            });
        } else if (file == "node/RateNode.csb") {
            shot(file + " (the rating tip)", dim, [&](Canvas& f) {
                Layout rt = l;
                setVisible(rt, "yesBtn", false);
                setVisible(rt, "noBtn", false);
                setVisible(rt, "contentTxt", false);
                findNode(rt.root, "confirmBtn")->text = "Rate";
                drawLayout(f, rt, pictures, 568, 320, 1);
            });
        } else {
            const Canvas& back = file == "node/PreNode.csb" ? dark : dim;
            shot(file, back, [&](Canvas& f) { drawLayout(f, l, pictures, 568, 320, 1); });
        }
    }
    const float s = 0.5f;
    const int perRow = 4;
    for (size_t i = 0; i < shots.size(); i += perRow) {
        Canvas row(width_, int(640 * s) + 50);
        row.fill(rect(0, 0, float(width_), float(row.height())), kSheetBack);
        for (size_t k = i; k < std::min(shots.size(), i + perRow); ++k) {
            // Four shots of 568 px with gaps of 24 end at 16 + 4 * 592 = 2384, just inside the
            // default width of 2400. A larger s or perRow needs a wider sheet.
            float x = 16 + float(k - i) * (1136 * s + 24);
            row.draw(label(shots[k].first, 16), x, 4);
            row.drawScaled(shots[k].second, x, 36, s);
            frameBox(row, x, 36, 1136 * s, 640 * s, hex(0x8888AA), 1);
        }
        add(std::move(row));
    }
}

// Adds up the heights first, because the canvas cannot grow, then copies the rows below one
// another. The rows are kept, so more can be added and finish() called again.
Canvas ContactSheet::finish() const {
    int h = 0;
    for (const auto& b : blocks_) h += b.height();
    Canvas out(width_, h);
    out.clear(kSheetBack);
    int y = 0;
    for (const auto& b : blocks_) {
        out.draw(b, 0, float(y));
        y += b.height();
    }
    return out;
}

}  // namespace contentgen
