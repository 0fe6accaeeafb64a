// Loading cost of packed textures (a full 1024 × 1024 sheet, and the largest
// sheet the game ships, a 2048 × 1172 map decoration the title already draws)
// and of rasterising a label.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/PackedTexture.h"
#include "engine/TextureKey.h"
#include "engine/media/Label.h"

using namespace engine;

namespace {

// A sheet-like picture: flat areas and detail, so it compresses like art does.
std::vector<uint8_t> sheetPixels(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            // The picture is cut into blocks of 52 by 52, and every third diagonal of blocks stays
            // empty: x 0, y 0 gives 0 and is empty, x 60, y 0 gives 1 and is filled, x 60, y 110
            // gives 1 + 2 = 3 and is empty again.
            const bool inside = ((x / 52) + (y / 52)) % 3 != 0;
            // The casts keep only the low byte, so the ramps wrap: at x 100 red is 300, stored as
            // 44. Empty blocks are zero in colour as well as alpha, which leaves long equal runs
            // to compress.
            p[0] = uint8_t(inside ? x * 3 : 0);
            p[1] = uint8_t(inside ? y * 5 : 0);
            p[2] = uint8_t(inside ? (x ^ y) : 0);
            p[3] = inside ? 255 : 0;
        }
    return px;
}

void BM_UnpackSheet1024(benchmark::State& state) {
    const auto key = TextureKey::defaults();
    // Packed once before the loop, so only unpacking is timed; the same key has to serve both
    // directions.
    const auto file = packData(PackedKind::Picture, 1024, 1024, sheetPixels(1024, 1024), key, 1);
    for (auto _ : state) {
        auto u = unpackData(file, key, nullptr);
        benchmark::DoNotOptimize(u);
    }
    // The packed size, to compare with the 4096 kB of raw pixels.
    state.counters["file_kB"] = double(file.size()) / 1024.0;
}
BENCHMARK(BM_UnpackSheet1024)->Unit(benchmark::kMillisecond);

void BM_UnpackShippedDecoration(benchmark::State& state) {
    const std::string path = std::string(BROLT_BINARY_DIR) + "/res/map_decorates/1.pvr.ccz";
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so the empty check below covers a missing file
    // too.
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.empty()) {
        state.SkipWithError("the content is not built: no map decoration");
        return;
    }
    const auto key = TextureKey::defaults();
    for (auto _ : state) {
        auto u = unpackData(file, key, nullptr);
        if (!u) state.SkipWithError("the shipped decoration does not unpack");
        benchmark::DoNotOptimize(u);
    }
    state.counters["file_kB"] = double(file.size()) / 1024.0;
}
BENCHMARK(BM_UnpackShippedDecoration)->Unit(benchmark::kMillisecond);

void BM_PackSheet1024(benchmark::State& state) {
    const auto key = TextureKey::defaults();
    // The pixels are made ahead of the loop, which then times the packing alone.
    const auto px = sheetPixels(1024, 1024);
    for (auto _ : state) benchmark::DoNotOptimize(packData(PackedKind::Picture, 1024, 1024, px, key, 1));
}
BENCHMARK(BM_PackSheet1024)->Unit(benchmark::kMillisecond);

void BM_LabelRender(benchmark::State& state) {
    // The game's own font, as the build ships it.
    const std::string font = std::string(BROLT_BINARY_DIR) + "/res/res/fonts/Walibi0615.ttf";
    if (!std::filesystem::exists(font)) {
        state.SkipWithError("the content is not built: no font");
        return;
    }
    auto label = Label::createWithTTF("Score 0", font, 36);
    label->enableOutline({40, 20, 0, 255}, 3);
    int n = 0;
    for (auto _ : state) {
        // The number grows on every pass, so no text repeats and each pass needs a new picture of
        // the label.
        label->setString("Score " + std::to_string(++n));
        benchmark::DoNotOptimize(label->getTexture());
    }
}
BENCHMARK(BM_LabelRender)->Unit(benchmark::kMicrosecond);

}  // namespace
