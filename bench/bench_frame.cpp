// One frame update of 5,000 sprites: the scheduler (an update per sprite and a
// timer on every tenth), their running actions, and the world transforms of
// the whole tree. Target: under 1 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

class BenchSprite : public Sprite {
public:
    void update(float dt) override { age += dt; }
    float age = 0;
};

// Accepts and drops everything: measures the engine's side of drawing only.
class NullDevice : public RenderDevice {
public:
    int pixelWidth() const override { return 1136; }
    int pixelHeight() const override { return 640; }
    uintptr_t createTexture(int, int, const uint8_t*) override { return 1; }
    void destroyTexture(uintptr_t) override {}
    void beginFrame(Color4B) override {}
    void drawTriangles(uintptr_t, const DeviceVertex*, int count) override { triangles += count / 3; }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    long triangles = 0;
};

struct World {
    RefPtr<Scene> scene;
    std::vector<Node*> groups;

    explicit World(int sprites) {
        Director* d = Director::getInstance();
        d->resetForTests();
        d->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
        scene = Scene::create();
        d->runWithScene(scene);
        RefPtr<Texture2D> tex = Texture2D::createWithPixels(16, 16, std::vector<uint8_t>(16 * 16 * 4, 200));
        // A few groups, as a level has layers, each holding many actors.
        for (int g = 0; g < 10; ++g) {
            RefPtr<Node> group = Node::create();
            group->setPosition(float(g) * 3, 0);
            scene->addChild(group);
            groups.push_back(group);
        }
        for (int i = 0; i < sprites; ++i) {
            auto s = makeRef<BenchSprite>();
            s->initWithTexture(tex, RectF());
            s->setPosition(float(i % 1136), float((i * 7) % 640));
            groups[size_t(i) % groups.size()]->addChild(s, i % 3);
            s->scheduleUpdate();
            if (i % 10 == 0) s->schedule([s = s.get()](float) { s->setVisible(!s->isVisible()); }, 0.1f, "blink");
            switch (i % 3) {
                case 0: {
                    auto move = MoveBy::create(0.5f, {20, 10});
                    s->runAction(RepeatForever::create(Sequence::create(move, move->reverse())));
                    break;
                }
                case 1:
                    s->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
                    break;
                default: {
                    auto grow = ScaleBy::create(0.25f, 1.2f, 0.9f);
                    s->runAction(RepeatForever::create(Sequence::create(grow, grow->reverse())));
                }
            }
        }
    }
    ~World() { Director::getInstance()->resetForTests(); }
};

// The transform pass of drawing, without the drawing.
float transformPass(const Node* node, const AffineTransform& parent) {
    AffineTransform world = parent * node->getNodeToParentTransform();
    float sum = world.tx;
    for (auto& c : node->getChildren()) sum += transformPass(c.get(), world);
    return sum;
}

void BM_FrameUpdate5000(benchmark::State& state) {
    World world(5000);
    Director* d = Director::getInstance();
    for (auto _ : state) {
        d->mainLoopStep();
        benchmark::DoNotOptimize(transformPass(world.scene, AffineTransform::identity()));
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_FrameUpdate5000)->Unit(benchmark::kMicrosecond);

// For reference: the same frame, then drawn to a device that drops the triangles.
void BM_FrameUpdateAndDraw5000(benchmark::State& state) {
    World world(5000);
    Director* d = Director::getInstance();
    NullDevice device;
    Renderer renderer(&device);
    for (auto _ : state) {
        d->mainLoopStep();
        d->drawScene(renderer);
    }
    benchmark::DoNotOptimize(device.triangles);
}
BENCHMARK(BM_FrameUpdateAndDraw5000)->Unit(benchmark::kMicrosecond);

}  // namespace
