/*
 * Draws a level as a small picture with the route of a run on top. loadTileset comes first: it
 * shrinks each tile of the tileset to the chosen cell size and keeps the results by GID. After
 * that write can be called for many levels, each time filling a fresh canvas with the theme's sky,
 * laying the Items and then the Info tiles over it, tracing the route and saving a PNG. Tiles and
 * canvas share one pixel form, four bytes with premultiplied colour, so a tile is blended without
 * conversion.
 */
#include "LevelPicture.h"

#include <algorithm>
#include <cmath>

#include "data/DataStub.h"
#include "engine/Image.h"

namespace {

// Margins, tiles and gaps add up to the sheet's side: 2 * 4 + 12 * 52 + 11 * 8 = 720 pixels, for
// 12 rows of 12 tiles.
constexpr int kTile = 52, kMargin = 4, kSpacing = 8, kColumns = 12, kGids = 144;

struct Rgb {
    uint8_t r, g, b;
};

// The sky of each theme, behind the tiles.
Rgb skyOf(int theme) {
    static const Rgb skies[] = {{0x9E, 0xD8, 0xF5}, {0xF6, 0xC2, 0x8B}, {0xC9, 0xDD, 0xEE}, {0x4A, 0x3B, 0x5C},
                                {0x26, 0x2A, 0x4F}};
    // A theme outside 1 to 5 takes the nearest sky instead of reading past the array.
    return skies[std::clamp(theme, 1, 5) - 1];
}

class Canvas {
public:
    Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(size_t(w) * size_t(h) * 4) {
        for (size_t i = 0; i < px_.size(); i += 4) {
            px_[i] = fill.r;
            px_[i + 1] = fill.g;
            px_[i + 2] = fill.b;
            px_[i + 3] = 255;
        }
    }
    // Premultiplied source over the opaque canvas.
    void over(int x, int y, const uint8_t* src) {
        // Clipping happens here, so line() may put dots beyond the edge, as it does when a route
        // leaves the map.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        const int a = src[3];
        // The source colour is already multiplied by its alpha, so only the canvas is scaled: 100
        // at alpha 128 over 200 gives 100 + 200 * 127 / 255 = 199. As long as no colour exceeds
        // its alpha, the sum stays within 255. The canvas alpha is left at 255.
        for (int k = 0; k < 3; ++k) d[k] = uint8_t(src[k] + d[k] * (255 - a) / 255);
    }
    void dot(int x, int y, Rgb c) {
        const uint8_t src[4] = {c.r, c.g, c.b, 255};
        over(x, y, src);
    }
    const std::vector<uint8_t>& pixels() const { return px_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// A line of dots from a to b, `r` pixels around each.
void line(Canvas& c, float ax, float ay, float bx, float by, int r, Rgb colour) {
    // One step per pixel of the longer axis leaves no gaps between dots. At least one step keeps t
    // from dividing by zero when both ends coincide.
    const int steps = std::max(1, int(std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay)))));
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const int x = int(std::lround(ax + (bx - ax) * t)), y = int(std::lround(ay + (by - ay) * t));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) c.dot(x + dx, y + dy, colour);
    }
}

}  // namespace

bool LevelPicture::loadTileset(const std::string& tileset, int cell, std::string* error) {
    engine::Image image;
    if (!image.initWithImageFile(tileset)) {
        *error = tileset + " cannot be read (build the content first)";
        return false;
    }
    // Tiles are only ever shrunk. A cell larger than kTile would leave some picture pixels without
    // a source pixel, and n below would be zero.
    cell_ = std::clamp(cell, 1, kTile);
    // One extra slot lets a GID be the index directly. An empty entry means no picture, and
    // write() skips it.
    tiles_.assign(kGids + 1, {});
    const auto& src = image.getData();
    for (int gid = 1; gid <= kGids; ++gid) {
        // GID 14 is in column 1, row 1, so its left and top are both 4 + 60 = 64.
        const int left = kMargin + ((gid - 1) % kColumns) * (kTile + kSpacing);
        const int top = kMargin + ((gid - 1) / kColumns) * (kTile + kSpacing);
        if (left + kTile > image.getWidth() || top + kTile > image.getHeight()) continue;
        std::vector<uint8_t>& t = tiles_[size_t(gid)];
        t.assign(size_t(cell_) * size_t(cell_) * 4, 0);
        // Each picture pixel averages its share of the tile, alpha-weighted.
        for (int y = 0; y < cell_; ++y)
            for (int x = 0; x < cell_; ++x) {
                // Integer division makes each share end where the next begins: at 8 pixels a cell
                // the first covers columns 0 to 5 and the second 6 to 12, so no tile pixel is lost
                // or counted twice.
                const int x0 = x * kTile / cell_, x1 = (x + 1) * kTile / cell_;
                const int y0 = y * kTile / cell_, y1 = (y + 1) * kTile / cell_;
                double sum[4] = {0, 0, 0, 0};
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx) {
                        const uint8_t* p = &src[(size_t(top + sy) * size_t(image.getWidth()) + size_t(left + sx)) * 4];
                        const double a = p[3] / 255.0;
                        for (int k = 0; k < 3; ++k) sum[k] += p[k] * a;
                        sum[3] += p[3];
                    }
                const double n = double((x1 - x0) * (y1 - y0));
                uint8_t* d = &t[(size_t(y) * size_t(cell_) + size_t(x)) * 4];
                // Dividing by the whole area, not by the alpha sum, leaves the colour
                // premultiplied as over() needs it: half opaque 255 and half clear gives colour
                // 128 at alpha 128.
                for (int k = 0; k < 4; ++k) d[k] = uint8_t(std::lround(sum[k] / n));
            }
    }
    return true;
}

// Being const and drawing on its own canvas, it can serve the docs' worker threads from one shared
// painter.
bool LevelPicture::write(const LevelSource& level, const std::vector<RoutePoint>& route, const std::string& png,
                         std::string* error) const {
    Canvas canvas(level.width * cell_, level.height * cell_, skyOf(DataStub::themeOfLevel(std::max(level.level, 0))));
    for (auto layer : {LevelSource::kItems, LevelSource::kInfo})
        for (int r = 0; r < level.height; ++r)
            for (int c = 0; c < level.width; ++c) {
                const uint32_t gid = level.gid(layer, c, r);
                // The range test must come before the index into tiles_.
                if (gid == 0 || gid > uint32_t(kGids) || tiles_[gid].empty()) continue;
                const std::vector<uint8_t>& t = tiles_[gid];
                for (int y = 0; y < cell_; ++y)
                    for (int x = 0; x < cell_; ++x)
                        canvas.over(c * cell_ + x, r * cell_ + y, &t[(size_t(y) * size_t(cell_) + size_t(x)) * 4]);
            }
    // The route goes through the middle of the hero's body, dark under light
    // so that it reads over sky and ground alike.
    const float scale = float(cell_) / float(kTile), mapTop = float(level.height * kTile);
    auto px = [&](const RoutePoint& p) { return p.x * scale; };
    // Route heights grow upwards and picture rows downwards, hence the subtraction from mapTop. In
    // a map 10 rows high at 8 pixels a cell, y = 104 lands at (520 - 104 - 45) * 8 / 52, about row
    // 57.
    auto py = [&](const RoutePoint& p) { return (mapTop - p.y - 45) * scale; };
    const int thick = cell_ >= 8 ? 1 : 0;
    // The whole dark route is drawn before the light one, so a later dark stretch cannot cover a
    // light one where the route crosses itself. A route of fewer than two points draws nothing.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 1; i < route.size(); ++i) {
            const Rgb colour = pass == 0 ? Rgb{0x20, 0x10, 0x30} : Rgb{0xFF, 0xE1, 0x4D};
            line(canvas, px(route[i - 1]), py(route[i - 1]) + float(pass == 0), px(route[i]),
                 py(route[i]) + float(pass == 0), pass == 0 ? thick : 0, colour);
        }
    if (!engine::Image::savePNG(png, canvas.width(), canvas.height(), canvas.pixels())) {
        *error = png + " cannot be written";
        return false;
    }
    return true;
}
