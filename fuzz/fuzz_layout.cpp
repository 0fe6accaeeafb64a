// libFuzzer target for the layout loader: build the node tree of any text
// (with a hook that looks at every node), copy every widget in it, play the
// file's timeline looped over a few odd steps, and draw the tree into a
// device that discards. A few picture names resolve to sprite frames.
// The loader's messages go to stderr: run with -close_fd_mask=2 to keep the log readable.
// Any undefined behaviour stops the run, except one known fault of the RapidJSON
// release we build against, suppressed in fuzz_layout.supp beside this file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"

using namespace engine;

namespace {

class NullDevice : public RenderDevice {
public:
    int pixelWidth() const override { return 1136; }
    int pixelHeight() const override { return 640; }
    uintptr_t createTexture(int, int, const uint8_t*) override { return 1; }
    void destroyTexture(uintptr_t) override {}
    void beginFrame(Color4B) override {}
    void drawTriangles(uintptr_t, const DeviceVertex*, int) override {}
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

bool registerFrames() {
    static RefPtr<Texture2D> tex = Texture2D::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 200));
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFrame(SpriteFrame::create(tex.get(), RectF(1, 1, 6, 4), false, {1, -1}, SizeF(8, 6)), "a.png");
    cache->addSpriteFrame(SpriteFrame::create(tex.get(), RectF(0, 0, 4, 6), true, {}, SizeF(6, 4)), "b.png");
    return true;
}

void cloneWidgets(Node* node, int depth) {
    if (depth > LayoutLoader::kMaxDepth + 1) return;
    if (auto* w = dynamic_cast<ui::Widget*>(node)) {
        RefPtr<ui::Widget> copy = w->clone();
        (void)copy;
    }
    for (const RefPtr<Node>& child : node->getChildren()) cloneWidgets(child.get(), depth + 1);
}

}  // namespace

// Read by the sanitizer runtime before anything else runs (even before the
// address sanitizer's own interceptors): no library calls, no allocation.
extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __ubsan_default_options() {
    static char options[4096];
    static const char kPrefix[] = "halt_on_error=1:print_stacktrace=1:suppressions=";
    static const char kFile[] = __FILE__;
    static const char kSupp[] = "fuzz_layout.supp";
    size_t dirLength = 0;
    for (size_t i = 0; kFile[i]; ++i)
        if (kFile[i] == '/') dirLength = i + 1;
    if (sizeof kPrefix + dirLength + sizeof kSupp > sizeof options) return "halt_on_error=1";
    size_t n = 0;
    for (size_t i = 0; kPrefix[i]; ++i) options[n++] = kPrefix[i];
    for (size_t i = 0; i < dirLength; ++i) options[n++] = kFile[i];
    for (size_t i = 0; kSupp[i]; ++i) options[n++] = kSupp[i];
    options[n] = '\0';
    return options;
}

// The label's font cache keeps every opened font for the life of the program
// (and static destruction drops the map, not the fonts): not a leak of the
// loader. Full unwinding lets the suppression see that frame through SDL_ttf.
extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __lsan_default_suppressions() {
    return "leak:openFont\n";
}

extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool frames = registerFrames();
    static NullDevice device;
    static Renderer renderer(&device);
    (void)frames;

    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t hooked = 0;
    RefPtr<Node> root = LayoutLoader::createNodeFromString(text, "fuzz.csb", [&](Node* n) {
        hooked += n->getName().size() + n->getChildrenCount();
    });
    RefPtr<ActionTimeline> timeline = LayoutLoader::createTimelineFromString(text, "fuzz.csb");
    if (!root) return 0;

    cloneWidgets(root.get(), 0);
    if (timeline) {
        timeline->startWithTarget(root.get());
        timeline->gotoFrameAndPlay(0, true);
        for (float dt : {1.0f / 60.0f, 0.5f, 7.25f, 1.0f / 60.0f}) timeline->step(dt);
        timeline->gotoFrameAndPause(3);
        timeline->stop();
    }
    renderer.setViewTransform(AffineTransform{1, 0, 0, -1, 0, 640});
    root->visit(renderer, DrawState());
    renderer.releaseUnusedTextures();
    return 0;
}
