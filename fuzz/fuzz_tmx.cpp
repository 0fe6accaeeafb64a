// libFuzzer target for the TMX map builder: any text either builds a map or
// is refused with a message; a built map is then read, edited and drawn.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/tilemap/TMXTiledMap.h"

using namespace engine;

namespace {

std::string gFolder;

class NullDevice : public RenderDevice {
public:
    int pixelWidth() const override { return 320; }
    int pixelHeight() const override { return 200; }
    uintptr_t createTexture(int, int, const uint8_t*) override { return 1; }
    void destroyTexture(uintptr_t) override {}
    void beginFrame(Color4B) override {}
    void drawTriangles(uintptr_t, const DeviceVertex*, int) override {}
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A small tileset picture, so that texts naming "tiles.png" get past the
    // picture and into layers, sprites and drawing.
    gFolder = (std::filesystem::temp_directory_path() / "brolt-fuzz-tmx").string();
    std::filesystem::create_directories(gFolder);
    std::vector<uint8_t> px(42 * 22 * 4, 255);
    Image::savePNG(gFolder + "/tiles.png", 42, 22, px);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(text, gFolder);
    if (!map) return 0;

    NullDevice device;
    Renderer renderer(&device);
    AffineTransform view;
    view.d = -1.0f;
    view.ty = 200.0f;
    renderer.setViewTransform(view);
    for (const auto& layer : map->getLayers()) {
        // A few cells from the input's own bytes, some outside the layer.
        for (size_t i = 0; i + 1 < size && i < 16; i += 2) {
            const Vec2f cell(float(data[i] % 40) - 4.0f, float(data[i + 1] % 40) - 4.0f);
            uint32_t flags = 0;
            const uint32_t gid = layer->getTileGIDAt(cell, &flags);
            if (Sprite* s = layer->getTileAt(cell)) s->setVisible(i % 4 == 0);
            layer->setTileGID(gid + 1, cell, flags);
            if (i % 6 == 0) layer->removeTileAt(cell);
            (void)layer->getPositionAt(cell);
        }
    }
    map->setScale(0.5f);
    map->visit(renderer, DrawState{});
    map->setScale(3.0f);
    map->setRotation(20.0f);
    map->visit(renderer, DrawState{});
    return 0;
}
