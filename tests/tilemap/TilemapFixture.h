// Shared helpers of the tile map tests: a tileset picture made in code, TMX
// texts in every encoding, and a render device that only counts.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/RenderDevice.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/Base64.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace tiletest {

using engine::Color4B;

// The test tileset: 8 x 8 tiles, margin 2, spacing 2, 4 columns x 2 rows.
constexpr int kTile = 8, kMargin = 2, kSpacing = 2, kColumns = 4, kRows = 2;
constexpr int kPicW = 2 * kMargin + kColumns * kTile + (kColumns - 1) * kSpacing;   // 42
constexpr int kPicH = 2 * kMargin + kRows * kTile + (kRows - 1) * kSpacing;         // 22
// What lies between tiles: drawing it means a tile rectangle is off.
constexpr Color4B kGap{255, 0, 255, 255};

// Every quarter of every tile has its own colour, so a picture shows which
// tile it is and which way it is turned. Quarter: 0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right (as the picture is stored).
inline Color4B quarterColour(int tileIndex, int quarter) {
    return Color4B{uint8_t(20 + tileIndex * 25), uint8_t(30 + quarter * 60), 200, 255};
}

inline std::vector<uint8_t> tilesetPixels() {
    std::vector<uint8_t> px(size_t(kPicW) * kPicH * 4);
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x) {
            Color4B c = kGap;
            const int cx = x - kMargin, cy = y - kMargin;
            if (cx >= 0 && cy >= 0 && cx % (kTile + kSpacing) < kTile && cy % (kTile + kSpacing) < kTile &&
                cx / (kTile + kSpacing) < kColumns && cy / (kTile + kSpacing) < kRows) {
                const int col = cx / (kTile + kSpacing), row = cy / (kTile + kSpacing);
                const int ix = cx % (kTile + kSpacing), iy = cy % (kTile + kSpacing);
                c = quarterColour(row * kColumns + col, (iy >= kTile / 2) * 2 + (ix >= kTile / 2));
            }
            uint8_t* p = &px[(size_t(y) * kPicW + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return px;
}

inline std::string tilesetXml(const std::string& picture = "tiles.png", int firstGid = 1,
                              const std::string& name = "tiles") {
    std::ostringstream s;
    s << "<tileset firstgid=\"" << firstGid << "\" name=\"" << name << "\" tilewidth=\"" << kTile
      << "\" tileheight=\"" << kTile << "\" spacing=\"" << kSpacing << "\" margin=\"" << kMargin << "\">"
      << "<image source=\"" << picture << "\" width=\"" << kPicW << "\" height=\"" << kPicH << "\"/></tileset>";
    return s.str();
}

inline std::string csv(const std::vector<uint32_t>& gids, int width) {
    std::string s = "\n";
    for (size_t i = 0; i < gids.size(); ++i) {
        s += std::to_string(gids[i]);
        if (i + 1 < gids.size()) s += ",";
        if ((i + 1) % size_t(width) == 0) s += "\n";
    }
    return s;
}

inline std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> b;
    for (uint32_t g : gids)
        for (int k = 0; k < 4; ++k) b.push_back(uint8_t(g >> (8 * k)));
    return b;
}

// windowBits 15 writes a zlib stream, 15 + 16 a gzip one.
inline std::vector<uint8_t> deflated(const std::vector<uint8_t>& raw, int windowBits) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&zs, uLong(raw.size())) + 32);
    zs.next_in = const_cast<Bytef*>(raw.data());
    zs.avail_in = uInt(raw.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// The <data> element of a layer in one of the editor's encodings:
// "csv", "base64", "zlib", "gzip" or "xml".
inline std::string dataXml(const std::vector<uint32_t>& gids, int width, const std::string& how) {
    if (how == "csv") return "<data encoding=\"csv\">" + csv(gids, width) + "</data>";
    if (how == "xml") {
        std::string s = "<data>";
        for (uint32_t g : gids) s += "<tile gid=\"" + std::to_string(g) + "\"/>";
        return s + "</data>";
    }
    std::vector<uint8_t> bytes = littleEndian(gids);
    std::string compression;
    if (how == "zlib") bytes = deflated(bytes, 15), compression = " compression=\"zlib\"";
    if (how == "gzip") bytes = deflated(bytes, 15 + 16), compression = " compression=\"gzip\"";
    // The editor wraps the text in line breaks and indentation.
    return "<data encoding=\"base64\"" + compression + ">\n   " + engine::base64Encode(bytes) + "\n  </data>";
}

struct LayerSpec {
    std::string name;
    std::vector<uint32_t> gids;
    std::string encoding = "csv";
};

inline std::string mapXml(int width, int height, const std::vector<LayerSpec>& layers,
                          const std::string& tilesets = tilesetXml()) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
         "renderorder=\"right-down\" width=\""
      << width << "\" height=\"" << height << "\" tilewidth=\"" << kTile << "\" tileheight=\"" << kTile << "\">\n"
      << tilesets << "\n";
    for (const LayerSpec& l : layers)
        s << " <layer id=\"1\" name=\"" << l.name << "\" width=\"" << width << "\" height=\"" << height << "\">\n  "
          << dataXml(l.gids, width, l.encoding) << "\n </layer>\n";
    s << "</map>\n";
    return s.str();
}

// A device that draws nothing and counts what it is sent.
class CountingDevice : public engine::RenderDevice {
public:
    CountingDevice(int w, int h) : w_(w), h_(h) {}
    int pixelWidth() const override { return w_; }
    int pixelHeight() const override { return h_; }
    uintptr_t createTexture(int, int, const uint8_t*) override { return ++lastHandle; }
    void destroyTexture(uintptr_t) override {}
    void beginFrame(Color4B) override { calls = 0, vertices = 0; }
    void drawTriangles(uintptr_t, const engine::DeviceVertex*, int count) override {
        ++calls;
        vertices += count;
    }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    int calls = 0;
    long vertices = 0;
    uintptr_t lastHandle = 0;

private:
    int w_, h_;
};

// World (design units, y up) to pixels at scale 1, origin at the bottom-left.
inline engine::AffineTransform viewFor(int pixelHeight) {
    engine::AffineTransform t;
    t.d = -1.0f;
    t.ty = float(pixelHeight);
    return t;
}

// A temporary resource folder holding "tiles.png".
class TilemapTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = std::string(BROLT_BINARY_DIR) + "/tilemap-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(engine::Image::savePNG(dir + "/tiles.png", kPicW, kPicH, tilesetPixels()));
    }
    void TearDown() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        std::filesystem::remove_all(dir);
    }

    engine::RefPtr<engine::TMXTiledMap> build(const std::string& xml) {
        return engine::TMXTiledMap::createWithXML(xml, dir);
    }

    std::string dir;
};

}  // namespace tiletest
