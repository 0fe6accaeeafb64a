// Director: visible area under the no-border policy, pixel mapping, scene
// replacement with its fade and callbacks, the notification node, end.
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/VisibleRect.h"

using namespace engine;
using testkit::runFrames;

namespace {

// A scene that logs its lifecycle callbacks as "name.callback".
class LoggingScene : public Scene {
public:
    // Name and log are set before init, so they are in place for any callback. The result is null
    // if init fails. The log is borrowed and must outlive the scene, including its cleanup.
    static RefPtr<LoggingScene> create(std::string name, std::vector<std::string>* log) {
        auto s = makeRef<LoggingScene>();
        s->name_ = std::move(name);
        s->log_ = log;
        return s->init() ? s : nullptr;
    }
    // Each override calls its base first and logs afterwards, so an entry means that the base
    // class has finished that stage.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(name_ + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log_->push_back(name_ + ".exitStart");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(name_ + ".exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_->push_back(name_ + ".cleanup");
    }

private:
    std::string name_;
    // Not owned, and used without a null check, so scenes of this class have to come from create.
    std::vector<std::string>* log_ = nullptr;
};

// Records what reaches the device: per frame, the colour of each untextured
// triangle and the number of textured ones.
class RecordingDevice : public RenderDevice {
public:
    int pixelWidth() const override { return 1136; }
    int pixelHeight() const override { return 640; }
    // Counts up before returning, so the first handle is 1. Zero stays free to mean "no texture",
    // which is how drawTriangles tells the two kinds apart.
    uintptr_t createTexture(int, int, const uint8_t*) override { return ++handles; }
    void destroyTexture(uintptr_t) override {}
    // Clears the record of the previous frame, so fills and textured describe the latest one,
    // while frames keeps counting.
    void beginFrame(Color4B) override {
        fills.clear();
        textured = 0;
        ++frames;
    }
    // Three vertices make a triangle, and the colour of the first stands for all of it. That is
    // enough for the flat layers used here but would miss a gradient.
    void drawTriangles(uintptr_t texture, const DeviceVertex* v, int count) override {
        for (int i = 0; i < count; i += 3) {
            if (texture)
                ++textured;
            else
                fills.push_back(v[i].color);
        }
    }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    // In drawing order: the front entry lies at the bottom of the picture, the back entry on top.
    std::vector<Color4B> fills;
    int textured = 0, frames = 0;
    uintptr_t handles = 0;
};

}  // namespace

// Unlike CoreFixture it starts no scene, since these cases check what happens when the first one
// runs, or need none at all.
class DirectorTest : public ::testing::Test {
protected:
    // The director is one shared object, so frame size, policy and scenes would otherwise carry
    // over from one test to the next.
    void SetUp() override { director()->resetForTests(); }
    // Runs before the members are destroyed, so scenes that are taken down here can still write to
    // the log.
    void TearDown() override { director()->resetForTests(); }
    static Director* director() { return Director::getInstance(); }
    // Scenes still running at tear-down write to it.
    std::vector<std::string> log;
};

TEST_F(DirectorTest, VisibleAreaUnderTheNoBorderPolicy) {
    struct Case {
        // No-border takes the larger of frameW / designW and frameH / designH as its scale and
        // shows the frame divided by it. For 1024 x 768 on 1136 x 720 that is max(0.901, 1.067),
        // so 960 x 720 is visible.
        float frameW, frameH, designW, designH, visibleW, visibleH;
    };
    // Screens of common phones and the design heights the game picks for them.
    const Case cases[] = {
        {1920, 1080, 1136, 640, 1136, 639},   // 16:9: about 1136 x 639
        {960, 640, 1136, 640, 960, 640},      // 3:2
        {2560, 1600, 1136, 640, 1024, 640},   // 16:10
        {1024, 768, 1136, 720, 960, 720},     // 4:3
        {2048, 1536, 1136, 720, 960, 720},    // 4:3, twice the pixels
        {1440, 960, 1136, 640, 960, 640},     // exactly 3:2 gets no extra height
        {640, 960, 1136, 1440, 960, 1440},    // portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        director()->setFrameSize({c.frameW, c.frameH});
        director()->setDesignResolutionSize(c.designW, c.designH, ResolutionPolicy::NoBorder);
        SizeF v = director()->getVisibleSize();
        EXPECT_NEAR(v.width, c.visibleW, 0.5f);
        EXPECT_NEAR(v.height, c.visibleH, 0.5f);
        // The window size stays the whole design area, including the part that is cut off.
        EXPECT_EQ(director()->getWinSize(), SizeF(c.designW, c.designH));

        // The visible rectangle is centred on the design area.
        Vec2f o = director()->getVisibleOrigin();
        // What is cut off is shared equally between both sides: with 960 of 1136 visible, the
        // origin is at x = 88.
        EXPECT_FLOAT_EQ(o.x, (c.designW - v.width) / 2);
        EXPECT_FLOAT_EQ(o.y, (c.designH - v.height) / 2);
        RectF r = VisibleRect::getVisibleRect();
        EXPECT_EQ(r.origin, o);
        EXPECT_EQ(VisibleRect::center(), Vec2f(c.designW / 2, c.designH / 2));
        EXPECT_EQ(VisibleRect::leftBottom(), o);
        EXPECT_EQ(VisibleRect::rightTop(), Vec2f(r.getMaxX(), r.getMaxY()));
        EXPECT_EQ(VisibleRect::leftTop(), Vec2f(r.getMinX(), r.getMaxY()));
        EXPECT_EQ(VisibleRect::rightBottom(), Vec2f(r.getMaxX(), r.getMinY()));
        EXPECT_EQ(VisibleRect::left(), Vec2f(r.getMinX(), r.getMidY()));
        EXPECT_EQ(VisibleRect::right(), Vec2f(r.getMaxX(), r.getMidY()));
        EXPECT_EQ(VisibleRect::top(), Vec2f(r.getMidX(), r.getMaxY()));
        EXPECT_EQ(VisibleRect::bottom(), Vec2f(r.getMidX(), r.getMinY()));

        // The visible corners land on the frame's corners, y flipped.
        AffineTransform px = director()->getWorldToPixelTransform();
        // Pixels count downwards from the top while the world counts upwards, so the left top
        // corner is pixel (0, 0) and the right bottom one is the frame size.
        Vec2f tl = px.apply(VisibleRect::leftTop()), br = px.apply(VisibleRect::rightBottom());
        EXPECT_NEAR(tl.x, 0, 1e-2f);
        EXPECT_NEAR(tl.y, 0, 1e-2f);
        EXPECT_NEAR(br.x, c.frameW, 1e-2f);
        EXPECT_NEAR(br.y, c.frameH, 1e-2f);
        // The way back from pixels to the world; the middle of the frame must be the middle of the
        // design area on any screen.
        Vec2f back = director()->convertPixelToWorld({c.frameW / 2, c.frameH / 2});
        EXPECT_NEAR(back.x, c.designW / 2, 1e-2f);
        EXPECT_NEAR(back.y, c.designH / 2, 1e-2f);
    }
}

// Frames beyond the allowed shapes keep the game in the middle between black
// bars: the visible area is that of the largest allowed frame inside, pixels
// map into it, and pinned nodes follow a change at once.
TEST_F(DirectorTest, FramesBeyondTheAspectLimitsGetBarsAndPinsFollow) {
    struct Case {
        float frameW, frameH;
        // In pixels of the frame. For 640 x 960 the narrowest allowed shape is 4:3, so the height
        // is 640 * 3 / 4 = 480 and the bars are (960 - 480) / 2 = 240. For 1600 x 500 the width is
        // 500 * 16 / 9 = 888.89, and the left bar of 355.56 is cut to the whole pixel 355.
        RectF viewport;
    };
    const Case cases[] = {
        {640, 960, {0, 240, 640, 480}},      // portrait: bars above and below
        {1600, 500, {355, 0, 888.8889f, 500}},   // very wide: bars left and right
        {1024, 768, {0, 0, 1024, 768}},      // 4:3 exactly: no bars
        {1136, 640, {0, 0, 1136, 640}},
    };
    // Limits and design size are set once, ahead of the loop, so each new frame size has to update
    // the viewport by itself.
    director()->setFrameAspectLimits(4.0f / 3.0f, 16.0f / 9.0f);
    director()->setDesignResolutionSize(1136, 720, ResolutionPolicy::NoBorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        director()->setFrameSize({c.frameW, c.frameH});
        const RectF v = director()->getViewport();
        EXPECT_FLOAT_EQ(v.origin.x, c.viewport.origin.x);
        EXPECT_FLOAT_EQ(v.origin.y, c.viewport.origin.y);
        EXPECT_NEAR(v.size.width, c.viewport.size.width, 1e-3f);
        EXPECT_NEAR(v.size.height, c.viewport.size.height, 1e-3f);
        AffineTransform px = director()->getWorldToPixelTransform();
        // The visible corner must land on the viewport's corner, not on the frame's, or the game
        // would be drawn over the bars.
        Vec2f tl = px.apply(VisibleRect::leftTop());
        EXPECT_NEAR(tl.x, v.origin.x, 1e-2f);
        EXPECT_NEAR(tl.y, v.origin.y, 1e-2f);
    }

    RefPtr<Scene> scene = Scene::create();
    director()->runWithScene(scene.get());
    RefPtr<Node> corner = Node::create();
    scene->addChild(corner.get());
    director()->setFrameSize({1136, 640});
    // (1, 1) picks the right top corner of the visible area and the second vector is the offset
    // from it. Here the corner is (1136, 680), which puts the node at (1126, 660).
    corner->pinToVisibleArea(Vec2f(1, 1), Vec2f(-10, -20));
    EXPECT_EQ(corner->getPosition(), VisibleRect::rightTop() + Vec2f(-10, -20));
    director()->setFrameSize({960, 720});
    // Moves the pinned nodes to the new area: its right top corner is (1048, 720), so the node
    // goes to (1038, 700).
    director()->relayoutForVisibleArea();
    EXPECT_EQ(corner->getPosition(), VisibleRect::rightTop() + Vec2f(-10, -20));
    // 960 of the 1136 units are visible now, which takes 88 off each side.
    EXPECT_NEAR(VisibleRect::rightTop().x, 1136 - 88, 1e-3f);
}

TEST_F(DirectorTest, WithoutADesignResolutionTheVisibleSizeIsTheFrame) {
    director()->setFrameSize({800, 480});
    EXPECT_EQ(director()->getVisibleSize(), SizeF(800, 480));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2f(0, 0));
    EXPECT_EQ(director()->getWinSize(), SizeF(800, 480));
    director()->setFrameSize({0, 480});   // refused
    // A frame with a zero side is ignored as a whole, and the last good size stays.
    EXPECT_EQ(director()->getFrameSize(), SizeF(800, 480));
}

TEST_F(DirectorTest, RunWithSceneEntersThenFinishes) {
    auto a = LoggingScene::create("a", &log);
    director()->runWithScene(a);
    // Both callbacks come inside runWithScene, with no frame run, because the first scene has
    // nothing to fade from.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.enterDone"}));
    EXPECT_EQ(director()->getRunningScene(), a.get());
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(DirectorTest, ReplaceSceneFadesThroughBlackWithCallbacksInOrder) {
    auto a = LoggingScene::create("a", &log);
    auto b = LoggingScene::create("b", &log);
    director()->runWithScene(a);
    log.clear();

    director()->replaceScene(b);
    // Still inside replaceScene: the old scene hears that its exit begins before the new one
    // enters.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter"}));
    EXPECT_TRUE(director()->isInTransition());
    // The new scene counts as the running one from the start of the fade, although the old one is
    // still shown and can be had as the outgoing scene.
    EXPECT_EQ(director()->getRunningScene(), b.get());
    EXPECT_EQ(director()->getOutgoingScene(), a.get());

    runFrames(59);
    EXPECT_EQ(log.size(), 2u) << "the fade lasts one second";
    runFrames(1);
    // The old scene is fully taken down before the new one hears that its entry is complete.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter", "a.exit", "a.cleanup", "b.enterDone"}));
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
}

TEST_F(DirectorTest, BothScenesRunDuringTheFadeAndTheOldOneStopsAfter) {
    auto a = Scene::create();
    auto b = Scene::create();
    RefPtr<Node> oldMover = Node::create(), newMover = Node::create();
    a->addChild(oldMover);
    b->addChild(newMover);
    director()->runWithScene(a);
    oldMover->runAction(MoveBy::create(10, {600, 0}));
    // Started while its scene is not on stage yet, so the move waits and begins with replaceScene.
    // 600 units in 10 s make one unit per step for both movers.
    newMover->runAction(MoveBy::create(10, {600, 0}));
    director()->replaceScene(b);
    runFrames(60);
    EXPECT_NEAR(oldMover->getPositionX(), 60, 1e-3f);
    EXPECT_NEAR(newMover->getPositionX(), 60, 1e-3f);
    runFrames(10);
    EXPECT_NEAR(oldMover->getPositionX(), 60, 1e-3f) << "cleaned up with its scene";
    EXPECT_NEAR(newMover->getPositionX(), 70, 1e-3f);
}

TEST_F(DirectorTest, ReplacingDuringAFadeFinishesThatFadeFirst) {
    auto a = LoggingScene::create("a", &log);
    auto b = LoggingScene::create("b", &log);
    auto c = LoggingScene::create("c", &log);
    director()->runWithScene(a);
    director()->replaceScene(b);
    runFrames(20);
    log.clear();
    // At step 20 of 60 the first fade is cut short: a leaves and b is told it has entered, and
    // only then does b start to leave for c. So each scene still gets its callbacks in the full
    // order.
    director()->replaceScene(c);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "a.cleanup", "b.enterDone", "b.exitStart", "c.enter"}));
    // The second fade takes its own 60 steps and does not inherit the 20 already run.
    runFrames(60);
    EXPECT_EQ(log.back(), "c.enterDone");
    EXPECT_EQ(director()->getRunningScene(), c.get());
}

TEST_F(DirectorTest, DrawShowsOldSceneThenNewSceneUnderAFadingBlack) {
    auto a = Scene::create();
    auto b = Scene::create();
    a->addChild(LayerColor::create({255, 0, 0, 255}));
    b->addChild(LayerColor::create({0, 0, 255, 255}));
    director()->runWithScene(a);
    RecordingDevice device;
    Renderer renderer(&device);

    // The scene's layer is drawn first, so the first fill tells which of the two scenes is on
    // show.
    auto sceneColour = [&] { return device.fills.at(0); };
    // Gives -1 when there is no cover, that is when only the two triangles of the scene's layer
    // were drawn.
    auto blackAlpha = [&] {
        // The fade cover is the last fill before the notification node (none here).
        return device.fills.size() > 2 ? int(device.fills.back().a) : -1;
    };
    director()->drawScene(renderer);
    EXPECT_EQ(sceneColour(), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(device.fills.size(), 2u) << "two triangles, no cover";

    director()->replaceScene(b);
    struct Expect {
        // Counted from replaceScene, not from the previous row.
        int step;
        Color4B scene;
        // Rises over the first 30 steps and falls over the next 30. Step 15 gives 255 * 15 / 30 =
        // 127.5 and step 59 gives 255 * 1 / 30 = 8.5, hence the tolerance of 1. The scenes change
        // places at step 30, under full black.
        int alpha;
    };
    const Expect expected[] = {
        {15, {255, 0, 0, 255}, 128}, {29, {255, 0, 0, 255}, 247}, {30, {0, 0, 255, 255}, 255},
        {45, {0, 0, 255, 255}, 128}, {59, {0, 0, 255, 255}, 8},
    };
    int done = 0;
    for (const Expect& e : expected) {
        // Runs just the frames missing since the last row: 15, 14, 1, 15 and 14.
        runFrames(e.step - done);
        done = e.step;
        director()->drawScene(renderer);
        EXPECT_EQ(sceneColour(), e.scene) << "step " << e.step;
        EXPECT_NEAR(blackAlpha(), e.alpha, 1) << "step " << e.step;
        EXPECT_EQ(device.fills.back().r, 0);
    }
    runFrames(1);
    director()->drawScene(renderer);
    EXPECT_EQ(device.fills.size(), 2u) << "the cover is gone after the fade";
}

TEST_F(DirectorTest, NotificationNodeIsSteppedDrawnOnTopAndSurvivesReplacement) {
    auto a = Scene::create();
    director()->runWithScene(a);
    RefPtr<LayerColor> noti = LayerColor::create({0, 255, 0, 255}, 10, 10);
    int ticks = 0;
    // An interval of 0 calls back on every step, so ticks counts the frames the node has lived
    // through.
    noti->schedule([&](float) { ++ticks; }, 0, "tick");
    director()->setNotificationNode(noti);
    // The node runs as soon as it is set, without being a child of any scene.
    EXPECT_TRUE(noti->isRunning());
    noti->runAction(MoveBy::create(0.5f, {30, 0}));

    director()->replaceScene(Scene::create());
    runFrames(90);
    // 60 of these frames belong to the fade and 30 follow it; the node must get exactly one tick
    // in each, not two while two scenes are running.
    EXPECT_EQ(ticks, 90);
    EXPECT_EQ(noti->getPositionX(), 30);
    EXPECT_TRUE(noti->isRunning());
    EXPECT_EQ(director()->getNotificationNode(), noti.get());

    RecordingDevice device;
    Renderer renderer(&device);
    director()->replaceScene(Scene::create());
    // Stops in the middle of a fade on purpose, so that there is a cover for the node to be drawn
    // above.
    runFrames(10);
    director()->drawScene(renderer);
    ASSERT_GE(device.fills.size(), 2u);
    EXPECT_EQ(device.fills.back(), (Color4B{0, 255, 0, 255})) << "above the fade cover";

    // Passing null takes the node off stage, while the local reference keeps it alive for the
    // check.
    director()->setNotificationNode(nullptr);
    EXPECT_FALSE(noti->isRunning());
}

TEST_F(DirectorTest, EndTakesTheScenesDownOnTheNextStep) {
    director()->runWithScene(LoggingScene::create("a", &log));
    log.clear();
    // Only marks the director as ended. Code that calls it from a scene's callback can still
    // finish, as its scene stays up until the next step.
    director()->end();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_TRUE(log.empty()) << "not inside the caller's callback";
    director()->mainLoopStep();
    // There is no fade here, so the three exit callbacks all come within that one step.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "a.cleanup"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // The step that takes the scene down must not show up as a frame.
    EXPECT_EQ(director()->getTotalFrames(), 0u);
}
