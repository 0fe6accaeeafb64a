// Tile map speed: building the largest level map (400 x 16 cells, two layers;
// target under 5 ms) and drawing a full screen of tiles in the software
// renderer (target under 2 ms).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/Base64.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/OffscreenRenderDevice.h"

using namespace engine;

namespace {

constexpr int kScreenW = 1136, kScreenH = 640;

// The level tileset's shape: 16 x 9 tiles of 52 with margin 4 and spacing 8.
std::string tilesetFolder() {
    // The static initialiser runs on the first call only; later calls just return the path, so the
    // picture is painted and saved once per process.
    static std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "brolt-bench-tilemap").string();
        std::filesystem::create_directories(d);
        // The size follows from the tile grid: 2 * 4 margin + 16 * 52 + 15 * 8 spacing = 960 wide,
        // and 2 * 4 + 9 * 52 + 8 * 8 = 540 high. The map XML below repeats these figures, so they
        // must change together.
        std::vector<uint8_t> px(960 * 540 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            const size_t p = i / 4;
            // Red and green wrap at 256 (row 300 stores green 44); alpha is full everywhere, so no
            // tile has see-through pixels.
            px[i] = uint8_t(p * 7), px[i + 1] = uint8_t(p / 960), px[i + 2] = uint8_t(p % 251), px[i + 3] = 255;
        }
        // The name must stay the one in the image tag of the map XML, which is resolved against
        // this folder.
        Image::savePNG(d + "/tiles.png", 960, 540, px);
        return d;
    }();
    return dir;
}

// A level-like layer: ground along the bottom, bricks and blocks above.
std::vector<uint32_t> levelCells(int w, int h, uint32_t seed) {
    // Zero means an empty cell; tile numbers start at 1, the firstgid of the tileset.
    std::vector<uint32_t> cells(size_t(w) * size_t(h), 0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // A linear congruential step whose unsigned overflow is intended. The cells depend on
            // the seed alone, so the CSV and zlib runs build the same map.
            seed = seed * 1664525u + 1013904223u;
            // The two bottom rows are solid ground, rows 14 and 15 of 16. Above them the top byte
            // of the seed fills 40 of 256 values, about 16 % of the cells, with a tile from 1 to
            // 144, the 16 * 9 tiles of the set.
            if (r >= h - 2) cells[size_t(r * w + c)] = 43;
            else if ((seed >> 24) < 40) cells[size_t(r * w + c)] = 1 + (seed >> 8) % 144;
        }
    return cells;
}

std::string layerXml(const std::string& name, const std::vector<uint32_t>& cells, int w, bool zlib) {
    std::string data;
    if (!zlib) {
        data = "<data encoding=\"csv\">\n";
        for (size_t i = 0; i < cells.size(); ++i) {
            data += std::to_string(cells[i]);
            // Commas go between cells, also across a row's end, but not after the last one.
            if (i + 1 < cells.size()) data += ',';
            if ((i + 1) % size_t(w) == 0) data += '\n';
        }
        data += "</data>";
    } else {
        std::vector<uint8_t> raw;
        for (uint32_t g : cells)
            for (int k = 0; k < 4; ++k) raw.push_back(uint8_t(g >> (8 * k)));
        // Goes in as the room available and comes back from compress2 as the bytes written, hence
        // the resize after it.
        uLongf size = compressBound(uLong(raw.size()));
        std::vector<uint8_t> packed(size);
        compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9);
        packed.resize(size);
        data = "<data encoding=\"base64\" compression=\"zlib\">\n" + base64Encode(packed) + "\n</data>";
    }
    // The height is derived from the cell count, so cells must hold whole rows of w: 6400 / 400 =
    // 16.
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(cells.size() / size_t(w)) + "\">" + data + "</layer>\n";
}

std::string levelXml(int w, int h, int layers, bool zlib) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                      "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                      "\" tilewidth=\"52\" tileheight=\"52\">\n"
                      "<tileset firstgid=\"1\" name=\"map\" tilewidth=\"52\" tileheight=\"52\" spacing=\"8\" "
                      "margin=\"4\"><image source=\"tiles.png\" width=\"960\" height=\"540\"/></tileset>\n";
    const char* names[] = {"Items", "Info"};
    // Each layer gets its own seed, 17 then 18, so the two layers differ but stay the same from
    // run to run.
    for (int i = 0; i < layers; ++i) xml += layerXml(names[i % 2], levelCells(w, h, 17u + uint32_t(i)), w, zlib);
    return xml + "</map>\n";
}

void BM_BuildLargestLevel(benchmark::State& state) {
    // Argument 0 measures CSV cells, 1 base64 with zlib.
    const bool zlib = state.range(0) != 0;
    const std::string xml = levelXml(400, 16, 2, zlib);
    const std::string folder = tilesetFolder();
    for (auto _ : state) {
        RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(xml, folder);
        if (!map) {
            state.SkipWithError("map not built");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        benchmark::DoNotOptimize(map.get());
    }
    state.SetLabel(zlib ? "base64+zlib, picture cached" : "csv, picture cached");
}
BENCHMARK(BM_BuildLargestLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with the tileset picture decoded again every time.
void BM_BuildLargestLevelColdPicture(benchmark::State& state) {
    const std::string xml = levelXml(400, 16, 2, false);
    const std::string folder = tilesetFolder();
    for (auto _ : state) {
        // Emptying the cache makes the next build load tiles.png again. It sits inside the timed
        // loop, so its own cost is counted too.
        TextureCache::getInstance()->removeAllTextures();
        RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(xml, folder);
        if (!map) {
            state.SkipWithError("map not built");
            break;
        }
        benchmark::DoNotOptimize(map.get());
    }
    state.SetLabel("csv, picture loaded each time");
}
BENCHMARK(BM_BuildLargestLevelColdPicture)->Unit(benchmark::kMillisecond);

// A device that rasterises nothing: the layer's own cost of finding and batching cells.
class CountingDevice : public RenderDevice {
public:
    int pixelWidth() const override { return kScreenW; }
    int pixelHeight() const override { return kScreenH; }
    uintptr_t createTexture(int, int, const uint8_t*) override { return 1; }
    void destroyTexture(uintptr_t) override {}
    void beginFrame(Color4B) override {}
    void drawTriangles(uintptr_t, const DeviceVertex*, int count) override { vertices += count; }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    long vertices = 0;
};

// Every cell of the screen filled, in each layer; the view partway into the
// level and off the cell grid, as during play.
void drawFullScreen(benchmark::State& state, RenderDevice* device) {
    const int layers = int(state.range(0));
    std::vector<uint32_t> full(400 * 16, 0);
    // Runs through 1 to 144 and starts over (cell 143 gets 144, cell 144 gets 1), so no cell is 0
    // and none is skipped as empty.
    for (size_t i = 0; i < full.size(); ++i) full[i] = 1 + uint32_t(i % 144);
    std::string xml = "<map orientation=\"orthogonal\" width=\"400\" height=\"16\" tilewidth=\"52\" tileheight=\"52\">"
                      "<tileset firstgid=\"1\" name=\"map\" tilewidth=\"52\" tileheight=\"52\" spacing=\"8\" "
                      "margin=\"4\"><image source=\"tiles.png\"/></tileset>";
    for (int i = 0; i < layers; ++i) xml += layerXml(i ? "Info" : "Items", full, 400, true);
    xml += "</map>";
    RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(xml, tilesetFolder());
    if (!map) {
        state.SkipWithError("map not built");
        return;
    }
    // 2000.5 / 52 is about 38.5 and 100.25 / 52 about 1.9, so cells are cut at the screen's edges.
    // The map, 20800 by 832, still reaches past the 1136 by 640 screen on every side.
    map->setPosition(Vec2f(-2000.5f, -100.25f));
    Renderer renderer(device);
    AffineTransform view;
    // Turns the upward y of the scene into the downward y of the device: y 0 lands on 640, the
    // bottom, and y 640 on 0.
    view.d = -1.0f;
    view.ty = float(kScreenH);
    renderer.setViewTransform(view);
    int tiles = 0;
    for (auto _ : state) {
        // The map is visited directly, without the Director, so the frame has to be opened and
        // closed here; both calls are part of the measured time.
        device->beginFrame(Color4B{0, 0, 0, 255});
        map->visit(renderer, DrawState{});
        device->endFrame();
        // Reset on each pass, so the counter reports the tiles of one frame, summed over the
        // layers, and not of the whole run.
        tiles = 0;
        for (const auto& layer : map->getLayers()) tiles += layer->getLastDrawnTileCount();
    }
    state.counters["tiles"] = tiles;
}

void BM_DrawFullScreenSoftware(benchmark::State& state) {
    std::unique_ptr<platform::OffscreenRenderDevice> device =
        platform::OffscreenRenderDevice::create(kScreenW, kScreenH);
    if (!device) {
        state.SkipWithError("no offscreen device");
        return;
    }
    // The renderer in there keeps this raw pointer but ends with the call, before the device is
    // destroyed.
    drawFullScreen(state, device.get());
}
BENCHMARK(BM_DrawFullScreenSoftware)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DrawFullScreenLayerOnly(benchmark::State& state) {
    CountingDevice device;
    drawFullScreen(state, &device);
}
BENCHMARK(BM_DrawFullScreenLayerOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
