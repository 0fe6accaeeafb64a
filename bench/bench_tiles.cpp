// The surrounding-tile query runs once for every stepping actor every frame.
// Measured on a map the size of the largest level (400 x 16 cells) with
// ground, platforms, bricks and hidden bricks; the counter "allocs/query"
// must stay 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataStub.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "world/Character.h"
#include "world/TileMapLayer.h"

namespace {
// Runs from program start and is not reset; each benchmark reads it before and after its loop and
// reports the difference.
std::atomic<long> gAllocations{0};
}  // namespace

// Every allocation of the program is counted. GCC cannot see that the
// replaced new and delete belong together and warns about the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough, as only the total matters and no other data is published through
    // it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Must stay paired with the malloc in operator new above; both forms of delete release with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

// 720 pixels hold 12 tiles a side: margins of 4, 12 tiles of 52 and 11 gaps of 8 give 8 + 624 +
// 88. The ids 1 and 32 to 34 used below are therefore inside the set.
constexpr int kColumns = 400, kRows = 16, kSetPixels = 720;

// Ground two cells deep with gaps, platforms of bricks and hidden bricks.
std::string levelXml() {
    std::vector<uint32_t> items(size_t(kColumns) * kRows, 0), info(items.size(), 0);
    // Row by row, the order in which the CSV lists the cells.
    auto at = [](int c, int r) { return size_t(r) * kColumns + size_t(c); };
    for (int c = 0; c < kColumns; ++c) {
        // Every 37 columns the ground breaks for four: columns 33 to 36, then 70 to 73.
        if (c % 37 < 33) items[at(c, 14)] = items[at(c, 15)] = 1;
        if (c % 11 == 3) items[at(c, 10)] = 32;
        if (c % 11 == 4) items[at(c, 10)] = 34;
        // Goes to the separate Info layer, so a cell may hold an entry in both: column 58 gets 32
        // in Items and 33 here.
        if (c % 13 == 6) info[at(c, 10)] = 33;
        if (c % 29 == 0) items[at(c, 13)] = items[at(c, 12)] = 1;
    }
    auto csv = [](const std::vector<uint32_t>& gids) {
        std::string s;
        for (size_t i = 0; i < gids.size(); ++i) s += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "");
        return s;
    };
    std::ostringstream s;
    s << "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" << kColumns << "\" height=\"" << kRows
      << "\" tilewidth=\"52\" tileheight=\"52\"><tileset firstgid=\"1\" name=\"map\" tilewidth=\"52\" "
         "tileheight=\"52\" spacing=\"8\" margin=\"4\"><image source=\"tiles.png\" width=\""
      << kSetPixels << "\" height=\"" << kSetPixels << "\"/></tileset>"
      << "<layer name=\"Items\" width=\"" << kColumns << "\" height=\"" << kRows << "\"><data encoding=\"csv\">"
      << csv(items) << "</data></layer><layer name=\"Info\" width=\"" << kColumns << "\" height=\"" << kRows
      << "\"><data encoding=\"csv\">" << csv(info) << "</data></layer></map>";
    return s.str();
}

TileMapLayer* world() {
    // Built on the first call and shared by all the benchmarks. A failed build is kept as null
    // too, so each of them then skips with an error.
    static RefPtr<TileMapLayer> layer = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brolt-bench-tiles";
        std::filesystem::create_directories(dir);
        Image::savePNG((dir / "tiles.png").string(), kSetPixels, kSetPixels,
                       std::vector<uint8_t>(size_t(kSetPixels) * kSetPixels * 4, 255));
        RefPtr<Texture2D> blank = Texture2D::createWithPixels(52, 52, std::vector<uint8_t>(52 * 52 * 4, 0));
        RefPtr<SpriteFrame> frame = SpriteFrame::create(blank.get(), RectF(0, 0, 52, 52), false, {}, SizeF(52, 52));
        for (const char* name : {"empty_tile.png", "tile_light/tile_light0001.png"})
            SpriteFrameCache::getInstance()->addSpriteFrame(frame.get(), name);
        DataStub::getInstance();
        RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(levelXml(), dir.string());
        RefPtr<TileMapLayer> made = map ? TileMapLayer::createWithMap(map.get(), 1) : nullptr;
        if (!made) std::fprintf(stderr, "bench_tiles: the benchmark map could not be built\n");
        return made;
    }();
    // The static reference keeps ownership; callers only borrow the pointer.
    return layer.get();
}

// Boxes of actor size spread over the level: walking on the ground, under
// the brick row, in the air and against the pillars.
std::vector<RectF> boxes(int count) {
    std::vector<RectF> out;
    for (int i = 0; i < count; ++i) {
        // The step of 97 scatters the boxes and wraps at 20600, so even the widest, 60, ends
        // before the map's 20800. The small fraction gives positions off whole pixels. Box 4 is at
        // x 388 + 1.48, y 174, sized 50 by 60.
        const float x = float((i * 97) % (kColumns * 52 - 200)) + 0.37f * float(i % 7);
        // 104 is two cells of 52, the top of the ground.
        const float y = (i % 3 == 0) ? 104.0f : (i % 3 == 1) ? 170.0f + float(i % 40) : 300.0f;
        out.emplace_back(x, y, 40.0f + float(i % 3) * 10.0f, 60.0f + float(i % 4) * 10.0f);
    }
    return out;
}

void BM_SurroundingTiles(benchmark::State& state) {
    TileMapLayer* layer = world();
    if (!layer) {
        state.SkipWithError("no map");
        return;
    }
    const bool includeHidden = state.range(0) != 0;
    const std::vector<RectF> all = boxes(1024);
    size_t i = 0;
    long found = 0;
    // Read after the map and the boxes exist, so their allocations stay out of the count.
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        SurroundingTiles tiles = layer->getSurroundingTilesForRect(all[i], includeHidden);
        // Keeps the compiler from dropping a query whose result is otherwise barely used.
        benchmark::DoNotOptimize(tiles);
        found += tiles.size();
        // The mask wraps 1023 to 0 without a division; it relies on the count of boxes being
        // exactly 1024, a power of two.
        i = (i + 1) & 1023;
    }
    const long allocations = gAllocations.load() - allocationsBefore;
    state.counters["allocs/query"] = double(allocations) / double(state.iterations());
    // Shows that the queries do find tiles; a figure of 0 allocations would mean little if they
    // came back empty.
    state.counters["tiles/query"] = double(found) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SurroundingTiles)->Arg(0)->Arg(1)->ArgName("includeHidden");

// One frame's worth of queries for a crowded level: 150 actors and the hero.
void BM_SurroundingTilesFrame(benchmark::State& state) {
    TileMapLayer* layer = world();
    if (!layer) {
        state.SkipWithError("no map");
        return;
    }
    const std::vector<RectF> actors = boxes(151);
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        for (size_t a = 0; a < actors.size(); ++a) {
            // Only index 0, the hero, asks for hidden bricks; the other 150 do not.
            SurroundingTiles tiles = layer->getSurroundingTilesForRect(actors[a], a == 0);
            benchmark::DoNotOptimize(tiles);
        }
    }
    state.counters["allocs/frame"] = double(gAllocations.load() - allocationsBefore) / double(state.iterations());
    // Items are single queries, 151 to an iteration, so the rate compares with that of
    // BM_SurroundingTiles.
    state.SetItemsProcessed(state.iterations() * int64_t(actors.size()));
}
BENCHMARK(BM_SurroundingTilesFrame);

void BM_HaveSolid(benchmark::State& state) {
    TileMapLayer* layer = world();
    if (!layer) {
        state.SkipWithError("no map");
        return;
    }
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layer->haveSolid(Vec2f(x, 60), true));
        // Steps of 13.7 probe each 52-wide cell three or four times at shifting offsets, crossing
        // the level in about 1,500 calls before starting over.
        x += 13.7f;
        if (x > kColumns * 52) x = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HaveSolid);

}  // namespace
