// Building maps from TMX texts: every data encoding, tilesets, and every way
// a map can fail to build.
#include <fstream>

#include "TilemapFixture.h"
#include "engine/PackedTexture.h"
#include "engine/TextureKey.h"
#include "kit/LogCapture.h"

using namespace engine;
using namespace tiletest;

namespace {

// 5 x 3 cells with empty cells and every flip bit in use.
const std::vector<uint32_t> kCells = {
    1, 2, 0, 3, 4,
    kTMXTileHorizontalFlag | 1, kTMXTileVerticalFlag | 2, kTMXTileDiagonalFlag | 3, kTMXFlipFlags | 8, 0,
    5, 6, 7, 8, 1,
};

// A 5 x 3 map with one layer whose <data> element is given as it stands.
std::string mapWithData(const std::string& data, const std::string& tileset = tilesetXml()) {
    // The layer is fixed at 5 x 3, so the data has to yield 15 gids, or the case tests a wrong
    // count. The data and tileset texts go in unescaped, which lets a caller pass broken or
    // unusual elements.
    return "<map orientation=\"orthogonal\" width=\"5\" height=\"3\" tilewidth=\"8\" tileheight=\"8\">" + tileset +
           "<layer name=\"Items\" width=\"5\" height=\"3\">" + data + "</layer></map>";
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    // Changes the first match alone, and hands the text back unchanged when nothing matches. A
    // misspelt pattern therefore leaves a valid map behind instead of raising an error, so callers
    // need a check that notices.
    size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// Takes the leading n cells for data that ends early. n must not exceed the 15 entries of kCells,
// as the end iterator would otherwise point past the vector.
std::vector<uint32_t> first(size_t n) { return std::vector<uint32_t>(kCells.begin(), kCells.begin() + long(n)); }

}  // namespace

// Joins the map-building fixture with a string parameter: the encoding name that the test hands to
// mapXml. Another encoding is covered by adding its name to the instantiation, with no new test
// body.
class TMXEncodingTest : public TilemapTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TMXEncodingTest, EveryEncodingGivesTheSameCellsWithTheirFlags) {
    auto map = build(mapXml(5, 3, {{"Items", kCells, GetParam()}}));
    ASSERT_TRUE(map);
    TMXLayer* layer = map->getLayer("Items");
    ASSERT_NE(layer, nullptr);
    // Compares the raw cells, flip bits included, before the getter below splits them into gid and
    // flags.
    EXPECT_EQ(layer->getTiles(), kCells);
    // Starts non-zero and is reused without a reset, so each call has to overwrite it. The last
    // check relies on this: the variable still holds kTMXFlipFlags from cell (3, 1) and must come
    // back as 0 for an unflipped cell.
    uint32_t flags = 1;
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(0, 1), &flags), 1u);
    EXPECT_EQ(flags, kTMXTileHorizontalFlag);
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(1, 1), &flags), 2u);
    EXPECT_EQ(flags, kTMXTileVerticalFlag);
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(2, 1), &flags), 3u);
    EXPECT_EQ(flags, kTMXTileDiagonalFlag);
    // Cell (3, 1) is entry 1 * 5 + 3 = 8 of kCells, the one with the three flip bits set together.
    // The gid must come out as a plain 8 with none of them left in it.
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(3, 1), &flags), 8u);
    EXPECT_EQ(flags, kTMXFlipFlags);
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(4, 2), &flags), 1u);
    EXPECT_EQ(flags, 0u);
}

// Each name becomes a test of its own, so a failure points at one encoding while the others still
// run.
INSTANTIATE_TEST_SUITE_P(Encodings, TMXEncodingTest, ::testing::Values("csv", "base64", "zlib", "gzip", "xml"));

TEST_F(TilemapTest, MapSizesAndLayersByName) {
    auto map = build(mapXml(5, 3, {{"Items", kCells, "csv"}, {"Info", std::vector<uint32_t>(15, 2), "zlib"}}));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), SizeF(5, 3));
    EXPECT_EQ(map->getTileSize(), SizeF(8, 8));
    // The map's size in its own units is cells times tile size: 5 * 8 = 40 wide and 3 * 8 = 24
    // high.
    EXPECT_EQ(map->getContentSize(), SizeF(40, 24));
    ASSERT_NE(map->getLayer("Items"), nullptr);
    ASSERT_NE(map->getLayer("Info"), nullptr);
    // An unknown name answers null, so callers that are unsure of a layer have to test the result.
    EXPECT_EQ(map->getLayer("Nothing"), nullptr);
    EXPECT_EQ(map->getLayer("Info")->getLayerSize(), SizeF(5, 3));
    // (4, 2) is the last of the 15 cells, so a layer that was filled only in part would show here.
    EXPECT_EQ(map->getLayer("Info")->getTileGIDAt(Vec2f(4, 2)), 2u);
    // Layers are children in the file's order, the first drawn first.
    ASSERT_EQ(map->getChildrenCount(), 2u);
    // Compares pointers: the child in the tree and the layer found by name have to be the same
    // object, not two equal ones.
    EXPECT_EQ(map->getChildren()[0].get(), map->getLayer("Items"));
    EXPECT_EQ(map->getChildren()[1].get(), map->getLayer("Info"));
}

// The level sources carry their idea as a map property, and Tiled writes
// properties on layers too: the map reads as if they were not there.
TEST_F(TilemapTest, PropertiesOfTheMapAndItsLayersAreIgnored) {
    const std::string plain = mapXml(5, 3, {{"Items", kCells, "csv"}});
    // The first tag end followed by a newline is taken to be that of the map element, which puts
    // the properties directly inside it. The ampersand is written as an entity to keep the text
    // valid XML.
    std::string withProperties = replaced(
        plain, "\">\n", "\">\n <properties>\n  <property name=\"idea\" value=\"a lift valley &amp; more\"/>\n </properties>\n");
    withProperties = replaced(withProperties, "<layer id=\"1\" name=\"Items\" width=\"5\" height=\"3\">",
                              "<layer id=\"1\" name=\"Items\" width=\"5\" height=\"3\"><properties>"
                              "<property name=\"note\" type=\"int\" value=\"3\"/></properties>");
    // Both insertions depend on the exact text mapXml writes. If that text changed, nothing would
    // be inserted and the rest would pass without testing properties, so this stops the test
    // first.
    ASSERT_NE(withProperties.find("name=\"idea\""), std::string::npos);
    ASSERT_NE(withProperties.find("name=\"note\""), std::string::npos);
    auto map = build(withProperties);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getMapSize(), SizeF(5, 3));
    ASSERT_NE(map->getLayer("Items"), nullptr);
    EXPECT_EQ(map->getLayer("Items")->getTiles(), kCells);
    // One child, the layer: the properties elements must not turn into nodes.
    EXPECT_EQ(map->getChildrenCount(), 1u);
}

TEST_F(TilemapTest, TilesetRectanglesFollowTheEditorsLayout) {
    struct Case {
        int picW, picH, tile, margin, spacing;
        int columns, rows;
        uint32_t gid;
        RectF rect;
    };
    // Expected values follow from a pitch of tile plus spacing. For 960 x 540 the columns are (960
    // - 2 * 4 + 8) / 60 = 16 and the rows 540 / 60 = 9. Gid 144 has index 143, thus column 15 and
    // row 8, at x = 4 + 15 * 60 = 904 and y = 4 + 8 * 60 = 484. A width of 1019 is one pixel short
    // of a 17th column, which needs 1020, so the division rounds down to 16.
    const Case cases[] = {
        // The level tileset: 16 x 9 tiles of 52 with margin 4 and spacing 8.
        {960, 540, 52, 4, 8, 16, 9, 1, RectF(4, 4, 52, 52)},
        {960, 540, 52, 4, 8, 16, 9, 16, RectF(904, 4, 52, 52)},
        {960, 540, 52, 4, 8, 16, 9, 17, RectF(4, 64, 52, 52)},
        {960, 540, 52, 4, 8, 16, 9, 144, RectF(904, 484, 52, 52)},
        // A few pixels too few for another column or row change nothing.
        {1019, 599, 52, 4, 8, 16, 9, 19, RectF(124, 64, 52, 52)},
        {kPicW, kPicH, kTile, kMargin, kSpacing, kColumns, kRows, 8, RectF(32, 12, 8, 8)},
        {32, 16, 8, 0, 0, 4, 2, 6, RectF(8, 8, 8, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picW << "x" << c.picH << " gid " << c.gid);
        // Blank pixels will do, as only the picture's size matters here. The vector must hold four
        // bytes per pixel, and the casts make the product a size_t before it is multiplied.
        auto tex = Texture2D::createWithPixels(c.picW, c.picH, std::vector<uint8_t>(size_t(c.picW) * size_t(c.picH) * 4));
        // No first gid is set; the cases count from 1, so gid 17 means index 16.
        TMXTilesetInfo info;
        info.name = "t";
        info.tileWidth = info.tileHeight = c.tile;
        info.margin = c.margin;
        info.spacing = c.spacing;
        std::string error;
        auto ts = TMXTileset::create(info, tex.get(), error);
        // Stops at a failed creation, printing its reason, because the lines below dereference the
        // tileset.
        ASSERT_TRUE(ts) << error;
        EXPECT_EQ(ts->getColumns(), c.columns);
        EXPECT_EQ(ts->getRows(), c.rows);
        EXPECT_EQ(ts->getRectForGid(c.gid), c.rect);
    }
}

TEST_F(TilemapTest, EachGidFindsItsTileset) {
    // Two sets of eight tiles on the same picture: gids 1-8 and 11-18.
    auto map = build(mapXml(3, 1, {{"Items", {8, 11, 19}, "csv"}},
                            tilesetXml("tiles.png", 11, "second") + tilesetXml("tiles.png", 1, "first")));
    ASSERT_TRUE(map);
    TMXLayer* layer = map->getLayer("Items");
    ASSERT_EQ(map->getTilesets().size(), 2u);
    // The set starting at gid 11 comes first in the text, yet the one starting at 1 is expected at
    // index 0: the list is ordered by first gid, not by place in the file.
    EXPECT_EQ(map->getTilesets()[0]->getName(), "first");
    ASSERT_NE(layer->getTilesetForGid(8), nullptr);
    EXPECT_EQ(layer->getTilesetForGid(8)->getName(), "first");
    // The lookup has to drop the flip bits first. With the vertical bit left in, the number would
    // lie far beyond 18 and match no set.
    EXPECT_EQ(layer->getTilesetForGid(kTMXTileVerticalFlag | 11)->getName(), "second");
    // Gid 11 is index 0 within its own set, so its rectangle is the first tile's, at the margin,
    // and not that of an eleventh tile.
    EXPECT_EQ(layer->getTilesetForGid(11)->getRectForGid(11), RectF(2, 2, 8, 8));
    // 9, 10 and 19 lie past the end of a set: no picture, but the cell keeps its gid.
    EXPECT_EQ(layer->getTilesetForGid(9), nullptr);
    EXPECT_EQ(layer->getTilesetForGid(19), nullptr);
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(2, 0)), 19u);
    EXPECT_EQ(layer->getTileAt(Vec2f(2, 0)), nullptr);
}

TEST_F(TilemapTest, FileMapsFindTheirPicturesBesideThem) {
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before create reads it.
        std::ofstream(dir + "/level.tmx") << mapXml(5, 3, {{"Items", kCells, "gzip"}});
    }
    auto map = TMXTiledMap::create(dir + "/level.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getLayer("Items")->getTiles(), kCells);
    EXPECT_EQ(map->getTilesets()[0]->getTexture()->getPixelsWide(), kPicW);
}

TEST_F(TilemapTest, ExternalTilesetFilesResolveTheirPictureFromTheirOwnFolder) {
    // Makes both folder levels at once; the copy and the tileset file below need them to exist
    // already.
    std::filesystem::create_directories(dir + "/sets/pics");
    std::filesystem::copy_file(dir + "/tiles.png", dir + "/sets/pics/tiles.png");
    // The tileset file carries no firstgid, since that number belongs to the map using the set and
    // is given on the map's own tileset element.
    std::ofstream(dir + "/sets/tiles.tsx") << replaced(tilesetXml("pics/tiles.png"), "firstgid=\"1\" ", "");
    auto map = build(mapXml(5, 3, {{"Items", kCells, "csv"}}, "<tileset firstgid=\"1\" source=\"sets/tiles.tsx\"/>"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getTilesets()[0]->getName(), "tiles");
    // The full path tells the right folder from the wrong one: resolved against the map's folder,
    // pics/tiles.png would give dir/pics/tiles.png, which this test does not create.
    EXPECT_EQ(map->getTilesets()[0]->getTexture()->getPath(), dir + "/sets/pics/tiles.png");
}

TEST_F(TilemapTest, PackedTilesetPicturesLoadThroughTheTextureCache) {
    std::vector<uint8_t> packed = packData(PackedKind::Picture, kPicW, kPicH, tilesetPixels(), TextureKey::current(), 7);
    ASSERT_FALSE(packed.empty());
    // Binary mode keeps the packed bytes unaltered on platforms that translate line ends. As a
    // temporary, the stream is closed before the map is built.
    std::ofstream(dir + "/tiles.pvr.ccz", std::ios::binary).write(reinterpret_cast<const char*>(packed.data()),
                                                                   std::streamsize(packed.size()));
    // As the game rewrites a level: extra attributes on the map element do nothing.
    std::string xml = replaced(mapXml(5, 3, {{"Items", kCells, "zlib"}}, tilesetXml("tiles.pvr.ccz")),
                               "tileheight=\"8\">", "tileheight=\"8\" spacing=\"8\" margin=\"4\" >");
    auto map = build(xml);
    ASSERT_TRUE(map);
    // The unpacked picture must match the source pixels byte for byte, not just in size.
    EXPECT_EQ(map->getTilesets()[0]->getTexture()->getPixels(), tilesetPixels());
    // Shows that the map element's spacing and margin had no effect. Gid 3 is column 2, at 2 + 2 *
    // 10 = 22 by the tileset's own layout; a margin of 4 and spacing of 8 would have put it at 4 +
    // 2 * 16 = 36.
    EXPECT_EQ(map->getLayer("Items")->getTileAt(Vec2f(3, 0))->getTextureRect(), RectF(22, 2, 8, 8));
}

TEST_F(TilemapTest, MapsThatCannotBeBuiltAnswerNullWithOneMessage) {
    // A valid map from which many cases are made by changing one detail, so that the expected
    // complaint is the first thing wrong with it.
    const std::string good = mapXml(5, 3, {{"Items", kCells, "csv"}});
    auto b64 = [](const std::vector<uint8_t>& bytes) {
        return "<data encoding=\"base64\">" + base64Encode(bytes) + "</data>";
    };
    auto zlibData = [&](const std::vector<uint8_t>& bytes) {
        return "<data encoding=\"base64\" compression=\"zlib\">" + base64Encode(bytes) + "</data>";
    };
    // A zlib stream ends in a four-byte checksum of the unpacked data. Flipping its last byte
    // leaves the cells readable, so this case fails only if the checksum is compared.
    std::vector<uint8_t> damaged = deflated(littleEndian(kCells), 15);
    damaged.back() ^= 0xFF;   // the stream's checksum
    std::vector<uint8_t> cut = deflated(littleEndian(kCells), 15);
    // Six bytes reach past the four of the checksum into the compressed data itself, so the stream
    // ends before it is complete.
    cut.resize(cut.size() - 6);
    std::vector<uint32_t> sixteen = kCells;
    sixteen.push_back(1);

    struct Case {
        const char* what;
        std::string xml;
        // A fragment to look for in the log, not the whole message, so it should be specific
        // enough not to match another failure.
        std::string reason;
    };
    // Several inputs sit just past a limit: 4294967296 is one more than 32 bits hold, and 61 raw
    // bytes are 15 whole gids plus one byte. The absurd layer needs two nested replacements: the
    // inner one changes the map's size, after which the outer one finds the layer's. Its 60000 x
    // 60000 = 3,600,000,000 cells would overflow a signed 32-bit count.
    const Case cases[] = {
        {"not XML", "<map width=\"5\"", "bad XML at byte"},
        {"no map element", "<tileset/>", "no <map> element"},
        {"layer without data", replaced(good, dataXml(kCells, 5, "csv"), ""), "layer \"Items\": no <data>"},
        {"unknown encoding", mapWithData("<data encoding=\"hex\">00</data>"), "unknown encoding \"hex\""},
        {"unknown compression", mapWithData("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"),
         "unknown compression \"zstd\""},
        {"compressed CSV", mapWithData("<data encoding=\"csv\" compression=\"zlib\">1</data>"),
         "needs the Base64 encoding"},
        {"CSV one short", mapWithData(dataXml(first(14), 5, "csv")), "data holds 14 tiles, expected 15 (5 x 3)"},
        {"CSV one long", mapWithData(dataXml(sixteen, 5, "csv")), "data holds 16 tiles, expected 15"},
        {"empty CSV", mapWithData("<data encoding=\"csv\">\n</data>"), "data holds 0 tiles, expected 15"},
        {"CSV word", mapWithData("<data encoding=\"csv\">1,2,x,4</data>"), "tile 3 is not a tile number: \"x\""},
        {"CSV negative", mapWithData("<data encoding=\"csv\">1,-2</data>"), "tile 2 is not a tile number"},
        {"CSV above 32 bits", mapWithData("<data encoding=\"csv\">4294967296</data>"), "tile 1 is not a tile number"},
        {"CSV missing comma", mapWithData("<data encoding=\"csv\">1 2</data>"), "tile 1 is not followed by a comma"},
        {"CSV empty entry", mapWithData("<data encoding=\"csv\">1,,2</data>"), "tile 2 is not a tile number"},
        {"raw Base64 short", mapWithData(b64(littleEndian(first(14)))), "data holds 14 tiles, expected 15"},
        {"raw Base64 partial", mapWithData(b64(std::vector<uint8_t>(61))), "(and a partial one)"},
        {"bad Base64", mapWithData("<data encoding=\"base64\">AB$D</data>"), "data is not valid Base64"},
        {"zlib long", mapWithData(zlibData(deflated(littleEndian(std::vector<uint32_t>(16, 1)), 15))),
         "compressed data holds more than the 15 tiles"},
        {"gzip short", mapWithData(dataXml(first(10), 5, "gzip")), "data holds 10 tiles, expected 15"},
        {"zlib damaged", mapWithData(zlibData(damaged)), "compressed data is damaged"},
        {"zlib cut short", mapWithData(zlibData(cut)), "compressed data is cut short"},
        {"zlib not a stream", mapWithData(zlibData({1, 2, 3, 4, 5, 6})), "compressed data is damaged"},
        {"XML tiles missing", mapWithData("<data></data>"), "layer has no tile data"},
        {"XML tile bad gid", mapWithData("<data><tile gid=\"q\"/></data>"), "tile 1 has a bad gid"},
        {"chunks", mapWithData("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\">1</chunk></data>"),
         "infinite map"},
        {"missing picture", mapWithData(dataXml(kCells, 5, "csv"), tilesetXml("nope.png")), "nope.png' not found"},
        {"picture not a picture", mapWithData(dataXml(kCells, 5, "csv"), tilesetXml("level.txt")),
         "cannot be loaded"},
        {"picture smaller than a tile",
         mapWithData(dataXml(kCells, 5, "csv"), replaced(tilesetXml(), "tilewidth=\"8\"", "tilewidth=\"64\"")),
         "holds no 64 x 8 tile"},
        {"tileset without picture", mapWithData(dataXml(kCells, 5, "csv"),
                                                "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"/>"),
         "no <image>"},
        {"missing tileset file", mapWithData(dataXml(kCells, 5, "csv"), "<tileset firstgid=\"1\" source=\"x.tsx\"/>"),
         "x.tsx\": file not found"},
        {"two sets at one gid", mapWithData(dataXml(kCells, 5, "csv"), tilesetXml() + tilesetXml()),
         "both start at gid 1"},
        {"firstgid zero", mapWithData(dataXml(kCells, 5, "csv"), tilesetXml("tiles.png", 0)),
         "attribute firstgid is out of range"},
        {"zero width", replaced(good, "width=\"5\" height", "width=\"0\" height"), "map: attribute width is out of range"},
        {"zero tile height", replaced(good, "tileheight=\"8\">", "tileheight=\"0\">"),
         "map: attribute tileheight is out of range"},
        {"width not a number", replaced(good, "width=\"5\" height", "width=\"5x\" height"),
         "attribute width is not a whole number"},
        {"absurd width", replaced(good, "width=\"5\" height", "width=\"99999999999\" height"), "out of range"},
        {"absurd layer", replaced(replaced(good, "width=\"5\" height=\"3\"", "width=\"60000\" height=\"60000\""),
                                  "width=\"5\" height=\"3\"", "width=\"60000\" height=\"60000\""),
         "60000 x 60000 cells is too large"},
        {"isometric", replaced(good, "orthogonal", "isometric"), "orientation \"isometric\" is not supported"},
        {"infinite", replaced(good, "<map ", "<map infinite=\"1\" "), "infinite maps are not supported"},
        {"opacity above one", replaced(good, "<layer ", "<layer opacity=\"2\" "), "attribute opacity is out of range"},
    };
    // Gives the case with an undecodable picture a file that exists, so it fails in loading and
    // not as a missing file.
    std::ofstream(dir + "/level.txt") << "plain text";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest allows one stderr capture at a time, so each round must end its capture
        // before the next begins. Nothing that could leave the function early belongs between the
        // two calls.
        testing::internal::CaptureStderr();
        auto map = build(c.xml);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(map);
        // The message has to name where the map came from; for a text that is the resource folder,
        // as there is no file name.
        EXPECT_NE(log.find("TMXTiledMap: TMX text with resources in '" + dir + "': "), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        // One line of ours (a picture that cannot be decoded adds the image loader's own).
        size_t ours = 0;
        // Searching on from at + 1 steps past the hit just counted; starting at the same place
        // would find it again without end.
        for (size_t at = log.find("TMXTiledMap:"); at != std::string::npos; at = log.find("TMXTiledMap:", at + 1))
            ++ours;
        EXPECT_EQ(ours, 1u) << log;
    }
}

TEST_F(TilemapTest, AMissingMapFileIsNamed) {
    // Capturing has to begin before create runs, or the message would be missed.
    testkit::LogCapture log;
    EXPECT_FALSE(TMXTiledMap::create(dir + "/none.tmx"));
    // Compares the whole log, so a second message or a changed prefix fails too, unlike the
    // fragment search used for map texts.
    EXPECT_EQ(log.text(), "brolt: TMXTiledMap: '" + dir + "/none.tmx': file not found\n");
}
