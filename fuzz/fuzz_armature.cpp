// libFuzzer target for the armature loader: parse any text; when it parses,
// build the armature (every named frame is supplied), play each movement with
// blending and odd speeds, and draw it into a device that discards.
// The loader's messages go to stderr: run with -close_fd_mask=2 to keep the log readable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataParser.h"

using namespace engine;

namespace {

// Feeds arbitrary text through the armature parser and exercises whatever it accepts: sprite
// frames are registered under the parsed names, an armature is built, its movements are played,
// measured and drawn, and the frame cache is emptied again. Drawing goes through a real renderer
// into a device that does nothing, so the geometry code runs without a window. The input's length
// also picks variations such as mirroring, which keeps each run reproducible from its bytes.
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

// The statics are built on the first call and outlive every input, so callers borrow the pointer
// and clearing the cache does not destroy the frames.
SpriteFrame* sharedFrame(bool rotated) {
    static RefPtr<Texture2D> tex = Texture2D::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 200));
    static RefPtr<SpriteFrame> upright = SpriteFrame::create(tex.get(), RectF(1, 1, 6, 4), false, {1, -1}, SizeF(8, 6));
    static RefPtr<SpriteFrame> turned = SpriteFrame::create(tex.get(), RectF(0, 0, 4, 6), true, {}, SizeF(6, 4));
    return rotated ? turned.get() : upright.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<ArmatureData> parsed = ArmatureDataParser::parse(text, "fuzz.xml", &error);
    if (!parsed) return 0;

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    size_t n = 0;
    for (const BoneData& b : parsed->bones) {
        // n runs on across bones, so the third, sixth and so on of all displays get the rotated
        // frame.
        for (const DisplayData& d : b.displays) cache->addSpriteFrame(sharedFrame(++n % 3 == 0), d.frameName);
    }
    // Leave one frame missing now and then, to go through the failure path.
    if (n > 4 && size % 7 == 0) cache->removeSpriteFrameByName(parsed->bones.back().displays.empty()
                                                                  ? std::string()
                                                                  : parsed->bones.back().displays[0].frameName);
    {
        // The inner scope releases the armature before the cache is cleared.
        RefPtr<Armature> arm = Armature::createWithData(parsed);
        if (arm) {
            NullDevice device;
            // Declared after the device so that it is destroyed first, while its device pointer is
            // still valid.
            Renderer renderer(&device);
            arm->setPosition(300, 100);
            arm->setScaleX(size % 2 ? -1.0f : 1.0f);
            // This setting is static and would carry over to the next input, so it is assigned on
            // every run, whether true or false.
            Armature::setDrawHitShapes(size % 3 == 0);
            ArmatureAnimation* anim = arm->getAnimation();
            // Stopping from inside the callback changes the animation's state while it is still
            // reporting the event.
            anim->setMovementEventCallFunc([](Armature* a, MovementEventType t, const std::string&) {
                if (t == MovementEventType::COMPLETE) a->getAnimation()->stop();
            });
            const float speeds[] = {1.0f, 0.4f, 7.5f, 1.0e6f};
            int m = 0;
            for (const auto& [name, mov] : parsed->movements) {
                // At most eight movements are played, which bounds the time one input can take.
                if (++m > 8) break;
                anim->setSpeedScale(speeds[m % 4]);
                // m starts at 1, so the first movement plays at speed 0.4 with arguments -1 and 0,
                // and the third at 1.0e6 with 3 and -1.
                anim->play(name, m % 3 == 0 ? 3 : -1, (m % 3) - 1);
                for (int i = 0; i < 12; ++i) arm->update(1.0f / 60.0f);
                (void)arm->getBoundingBox();
                // The boxes are discarded; computing them for the current pose is the point.
                for (const auto& bone : arm->getBones()) (void)bone->getDisplayBoundingBox();
                arm->visit(renderer, DrawState{});
            }
            // The frame number runs from 0 to 49 whatever the movement's length, so it may lie
            // past the end.
            anim->gotoAndPause(parsed->movements.empty() ? std::string() : parsed->movements.begin()->first,
                               float(size % 50));
            arm->visit(renderer, DrawState{});
        }
    }
    // The cache is shared by the whole process; names left in it would make the next input's
    // result depend on this one.
    cache->removeAll();
    return 0;
}
