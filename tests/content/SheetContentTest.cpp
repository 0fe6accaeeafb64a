// Sprite sheets, decoration sheets and the tileset, loaded through the engine
// by the names the game looks up, with the facts the rules rely on.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ContentTestKit.h"
#include "data/Constants.h"
#include "data/DataStub.h"
#include "engine/Image.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;
using contenttest::ContentTest;

namespace {

// Pads the index to four digits: prefix "gem/gem" with 7 gives "gem/gem0007.png". A name beyond 63
// characters would be cut to fit buf.
std::string numbered(const std::string& prefix, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%04d.png", prefix.c_str(), i);
    return buf;
}

struct Run {
    const char* prefix;
    int frames;
};

// Animations: prefix + 0001 .. count.
const Run kRuns[] = {{"tile_light/tile_light", 5}, {"gold/gold", 6}, {"heart/heart", 6}, {"life_heart/life_heart", 1},
                     {"star/star", 6},           {"clock/clock", 6}, {"gem/gem", 7}};

const char* const kSingles[] = {
    "empty_tile.png",       "bullet_powerup.png",           "bullet.png",
    "battery_attack_bullet.png", "lift.png",                "lift2.png",
    "button/left.png",      "button/left_pressed.png",      "button/right.png",
    "button/right_pressed.png", "button/jump.png",          "button/jump_pressed.png",
    "button/fire.png",      "button/fire_pressed.png",      "button/return.png",
    "button/return_pressed.png", "button/levelleft.png",    "button/levelleft_pressed.png",
    "button/levelleft_disable.png", "close.png",            "icon_shape.png",
};

// Joins the single names with the expanded runs: 21 singles and 5 + 6 + 6 + 1 + 6 + 6 + 7 = 37
// numbered ones make 58 names.
std::vector<std::string> everyFrame() {
    std::vector<std::string> names(std::begin(kSingles), std::end(kSingles));
    for (const Run& r : kRuns)
        for (int i = 1; i <= r.frames; ++i) names.push_back(numbered(r.prefix, i));
    return names;
}

// Straight alpha of a frame's pixel (x, y from the frame's top-left).
uint8_t alphaAt(SpriteFrame* f, int x, int y) {
    Texture2D* t = f->getTexture();
    // Shifts the frame's offset into texture coordinates, then indexes rows of 4-byte pixels,
    // alpha last. For a frame at (100, 20) in a texture 1024 wide, pixel (2, 1) has its alpha at
    // (21 * 1024 + 102) * 4 + 3 = 86427. Nothing checks the range, so x and y must lie inside the
    // frame.
    int px = int(f->getRect().getMinX()) + x, py = int(f->getRect().getMinY()) + y;
    return t->getPixels()[(size_t(py) * size_t(t->getPixelsWide()) + size_t(px)) * 4 + 3];
}

// Same addressing as alphaAt, but returns a pointer to all four channels. It points into the
// texture's pixels, so use it before the cache drops the sheet.
const uint8_t* pixelAt(SpriteFrame* f, int x, int y) {
    Texture2D* t = f->getTexture();
    int px = int(f->getRect().getMinX()) + x, py = int(f->getRect().getMinY()) + y;
    return &t->getPixels()[(size_t(py) * size_t(t->getPixelsWide()) + size_t(px)) * 4];
}

// Mean colour difference across a column boundary of a frame: the last
// column against the first (the seam of two copies side by side) or two
// neighbouring columns.
double columnDifference(SpriteFrame* f, int a, int b) {
    int h = int(f->getRect().size.height);
    double sum = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = pixelAt(f, a, y);
        const uint8_t* q = pixelAt(f, b, y);
        for (int k = 0; k < 4; ++k) sum += std::abs(int(p[k]) - int(q[k]));
    }
    // Scales the sum to 0..1 whatever the height: columns that differ by 51 in each of the four
    // channels give 51 / 255 = 0.2, in one channel alone 0.05.
    return sum / (4.0 * h * 255.0);
}

// Adds a sheet path as parameter to the plain fixture, so TEST_P can use it while the tests below
// stay on ContentTest.
class SheetContentTest : public ContentTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(SheetContentTest, EveryFrameTheGameNamesResolves) {
    auto* cache = SpriteFrameCache::getInstance();
    // The cache is shared, so frames left from another sheet could otherwise answer for names this
    // one lacks.
    cache->removeAll();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(GetParam()));
    for (const std::string& name : everyFrame()) {
        SpriteFrame* f = cache->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << GetParam() << " lacks " << name;
        EXPECT_NE(f->getTexture(), nullptr) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(BothNames, SheetContentTest, ::testing::Values("images.plist", "res/pics.plist"));

TEST_F(ContentTest, FramesHaveTheSizesTheRulesUse) {
    auto* cache = SpriteFrameCache::getInstance();
    cache->removeAll();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("images.plist"));

    // Bricks, hurting tiles and bridges take their boxes from it.
    SpriteFrame* empty = cache->getSpriteFrameByName("empty_tile.png");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getOriginalSize().width, 52);
    EXPECT_EQ(empty->getOriginalSize().height, 52);
    // Stops at the first painted pixel instead of reporting up to 2704 of them.
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 52; ++x) ASSERT_EQ(alphaAt(empty, x, y), 0) << "empty_tile.png has paint at " << x << "," << y;

    // Lifts span four cells, are thin, and riders stand on their top row.
    for (const char* name : {"lift.png", "lift2.png"}) {
        SpriteFrame* f = cache->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getOriginalSize().width, 208) << name;
        EXPECT_LE(f->getOriginalSize().height, 32) << name;
        EXPECT_GT(alphaAt(f, 104, 0), 200) << name << ": its top edge is not solid";
    }

    // Pick-ups fit one tile.
    for (const char* prefix : {"gold/gold", "heart/heart", "star/star", "clock/clock", "gem/gem"}) {
        // Only the first frame of each run is measured.
        SpriteFrame* f = cache->getSpriteFrameByName(numbered(prefix, 1));
        ASSERT_NE(f, nullptr);
        EXPECT_LE(f->getOriginalSize().width, 52) << prefix;
        EXPECT_LE(f->getOriginalSize().height, 52) << prefix;
    }
    for (const char* name : {"life_heart/life_heart0001.png", "bullet_powerup.png", "bullet.png", "battery_attack_bullet.png"}) {
        SpriteFrame* f = cache->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr);
        EXPECT_LE(f->getOriginalSize().width, 52) << name;
        EXPECT_LE(f->getOriginalSize().height, 52) << name;
    }
}

TEST_F(ContentTest, EveryThemeHasBackgroundsThatRepeatSeamlessly) {
    auto* cache = SpriteFrameCache::getInstance();
    for (const std::string& theme : kMapDecorationNames) {
        const std::string sheet = "map_decorates/" + theme + ".plist";
        // The themes share frame names such as bg/bg1.png, so a picture kept from the previous
        // theme would hide a missing one.
        cache->removeAll();
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet)) << sheet;
        ASSERT_NE(cache->getSpriteFrameByName("bg/light.png"), nullptr) << sheet;
        for (const char* name : {"bg/bg1.png", "bg/bg2.png"}) {
            SpriteFrame* f = cache->getSpriteFrameByName(name);
            ASSERT_NE(f, nullptr) << sheet << " lacks " << name;
            int w = int(f->getRect().size.width);
            // Two copies side by side must cover the widest screen.
            EXPECT_GE(w, 1136) << sheet << " " << name;
            double seam = columnDifference(f, w - 1, 0);
            // Neighbouring columns at one and two thirds of the width show how much the picture
            // changes normally.
            double inside = (columnDifference(f, w / 3, w / 3 + 1) + columnDifference(f, 2 * w / 3, 2 * w / 3 + 1)) / 2;
            // The seam may be three times as rough as the inside: 0.004 inside allows 0.012. The
            // floor of 0.01 takes over below about 0.0033, so that a nearly flat picture does not
            // fail on a tiny step.
            EXPECT_LE(seam, std::max(3.0 * inside, 0.01)) << sheet << " " << name << ": the right edge does not meet the left";
        }
        SpriteFrame* far = cache->getSpriteFrameByName("bg/bg1.png");
        EXPECT_GE(far->getRect().size.height, 640) << sheet;
        EXPECT_EQ(alphaAt(far, 10, int(far->getRect().size.height) / 2), 255) << sheet << ": the far picture has holes";
    }
    cache->removeAll();
}

TEST_F(ContentTest, TilesetHasAPictureForEveryGidTheGameKnows) {
    Image tiles;
    ASSERT_TRUE(tiles.initWithImageFile("tileset/map_1_changed.pvr.ccz"));
    // 12 columns and rows of 52 with a margin of 4 and a spacing of 8.
    ASSERT_EQ(tiles.getWidth(), 720);
    ASSERT_EQ(tiles.getHeight(), 720);
    // The last column has no spacing after it, hence the + 8: (720 - 8 + 8) / 60 = 12. The picture
    // is square, so the same number serves for rows.
    const int columns = (tiles.getWidth() - 2 * 4 + 8) / (52 + 8);
    // Counts the pixels of a cell with alpha above 32. GIDs start at 1 and run row by row: 13 is
    // column 0, row 1, so its cell starts at (4, 64).
    auto painted = [&](int gid) {
        int col = (gid - 1) % columns, row = (gid - 1) / columns;
        int x0 = 4 + col * 60, y0 = 4 + row * 60, count = 0;
        for (int y = y0; y < y0 + 52; ++y)
            for (int x = x0; x < x0 + 52; ++x) count += tiles.getData()[(size_t(y) * 720 + size_t(x)) * 4 + 3] > 32;
        return count;
    };
    const auto& table = DataStub::getInstance()->spriteTypeByGid;
    // An empty table would let the loop below pass without a check.
    ASSERT_FALSE(table.empty());
    for (const auto& [gid, kind] : table) {
        // 144 is the last cell; stopping here keeps painted from reading past the pixels.
        ASSERT_LE(gid, columns * columns) << "GID " << gid << " lies outside the picture";
        // 2704 / 20 rounds down to 135, so at least 136 pixels must be painted.
        EXPECT_GT(painted(gid), 52 * 52 / 20) << "GID " << gid << " (kind " << int(kind) << ") has no picture";
    }
    // Ground and bricks fill their whole cell (they join their neighbours).
    for (int gid : {13, 32, 37}) EXPECT_EQ(painted(gid), 52 * 52) << "GID " << gid;
}

// A word baked into a button picture stays inside the button: no letter
// reaches the rounded right end (the video button's "WATCH" was cut there).
TEST_F(ContentTest, ButtonWordsStayClearOfTheButtonsEnd) {
    for (const char* file : {"css_pics/btn_video.png", "css_pics/btn_video_pressed.png"}) {
        Image picture;
        ASSERT_TRUE(picture.initWithImageFile(file)) << file;
        const int w = picture.getWidth(), h = picture.getHeight();
        const std::vector<uint8_t>& px = picture.getData();
        // The pill is the picture less a 5-pixel border and its shadow: its
        // rounded end begins 0.3 of its height before its right edge.
        const float pillHeight = float(h) - 12, pillRight = float(w) - 5;
        const int endsAt = int(pillRight - 0.3f * pillHeight);
        int lettersInTheEnd = 0;
        for (int y = int(float(h) * 0.35f); y < int(float(h) * 0.65f); ++y)
            for (int x = endsAt; x < w; ++x) {
                const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                if (p[3] > 200 && p[0] > 225 && p[1] > 225 && p[2] > 225) ++lettersInTheEnd;
            }
        EXPECT_EQ(lettersInTheEnd, 0) << file << ": white lettering in the button's rounded end";
    }
}
