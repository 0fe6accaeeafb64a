// Scene graph: child order, transforms and conversions, bounding boxes,
// lifecycle callbacks and what removal with cleanup stops.
#include <cmath>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

using namespace engine;
using coretest::CoreFixture;
using testkit::runFrames;

namespace {

// Gives the names in the order of getChildren(), so a sorting test can compare one list.
std::vector<std::string> childNames(const Node* n) {
    std::vector<std::string> out;
    for (auto& c : n->getChildren()) out.push_back(c->getName());
    return out;
}

// The result may be passed straight to addChild: the temporary reference ends with the statement,
// and from then on the parent keeps the node alive.
RefPtr<Node> named(const std::string& name) {
    RefPtr<Node> n = Node::create();
    n->setName(name);
    return n;
}

// Records its lifecycle callbacks into a shared log.
class LoggingNode : public Node {
public:
    // The log is borrowed, so it must outlive the node, including any callbacks that come while
    // the node is being removed.
    LoggingNode(std::string name, std::vector<std::string>* log) : tagName_(std::move(name)), log_(log) {}
    void onEnter() override {
        // All four overrides call Node first and log afterwards. Node passes the callback on to
        // the children, so a child's entry lands before its parent's. Logging first would turn the
        // expected orders below around.
        Node::onEnter();
        log_->push_back(tagName_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(tagName_ + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        log_->push_back(tagName_ + ".exitStart");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(tagName_ + ".exit");
    }

private:
    std::string tagName_;
    std::vector<std::string>* log_;
};

}  // namespace

using NodeTest = CoreFixture;

TEST_F(NodeTest, ChildrenSortByZWithTiesInInsertionOrder) {
    RefPtr<Node> root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), 0);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), -1);
    root->addChild(named("e"), 0);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

    // Moving to a new z puts the child behind the others already at that z.
    root->reorderChild(root->getChildByName("b"), 1);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
    // Setting the same z changes nothing.
    root->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
}

TEST_F(NodeTest, LookupByNameTagAndDepth) {
    RefPtr<Node> root = Node::create();
    RefPtr<Node> mid = named("mid");
    RefPtr<Node> leaf = named("leaf");
    mid->addChild(leaf);
    // The last two arguments are the z order and the tag, so 7 is what getChildByTag looks for.
    root->addChild(mid, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), mid.get());
    EXPECT_EQ(root->getChildByName("mid"), mid.get());
    EXPECT_EQ(root->getChildByName("leaf"), nullptr);   // children only
    EXPECT_EQ(root->findDescendantByName("leaf"), leaf.get());
    EXPECT_EQ(leaf->getParent(), mid.get());

    // A node with a parent cannot be added again.
    RefPtr<Node> other = Node::create();
    other->addChild(leaf);
    EXPECT_EQ(leaf->getParent(), mid.get());
    // A refused add must leave both sides as they were: leaf stays with mid, and other gains no
    // child.
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(NodeTest, WorldConversionRoundTripsUnderNestedRotationAndNonUniformScale) {
    RefPtr<Node> a = Node::create();
    a->setPosition(300, 200);
    a->setRotation(30);
    // A rotated child under a non-uniform scale gets sheared. The way back therefore needs the
    // inverse of the whole matrix; undoing angle and scale separately would miss the points.
    a->setScale(2.0f, 0.5f);
    a->setContentSize({100, 40});
    a->setAnchorPoint({0.25f, 0.75f});
    RefPtr<Node> b = Node::create();
    b->setPosition(-40, 15);
    b->setRotation(-75);
    b->setScale(0.7f, 1.9f);
    b->setContentSize({30, 60});
    b->setAnchorPoint({0.5f, 0.5f});
    RefPtr<Node> c = Node::create();
    c->setPosition(12, -8);
    c->setRotation(200);
    // The negative x scale adds a mirroring, so the determinant of the combined matrix is negative
    // as well.
    c->setScale(-1.0f, 3.0f);
    a->addChild(b);
    b->addChild(c);
    scene->addChild(a);

    const Vec2f points[] = {{0, 0}, {1, 0}, {0, 1}, {123.5f, -77.25f}, {-500, 640}};
    // The three nodes lie one, two and three levels below the scene, so each adds one more
    // transform to the chain that has to be undone.
    for (const Node* n : {a.get(), b.get(), c.get()}) {
        for (Vec2f p : points) {
            Vec2f w = n->convertToWorldSpace(p);
            Vec2f back = n->convertToNodeSpace(w);
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
            // The AR pair must undo each other in the same way, also on a and b, whose anchors are
            // not at the origin.
            Vec2f ar = n->convertToNodeSpaceAR(n->convertToWorldSpaceAR(p));
            EXPECT_NEAR(ar.x, p.x, 1e-3f);
            EXPECT_NEAR(ar.y, p.y, 1e-3f);
        }
    }
}

TEST_F(NodeTest, RotationIsClockwiseAndAnchorIsThePivot) {
    RefPtr<Node> n = Node::create();
    n->setContentSize({10, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setRotation(90);
    // The anchor stays where the position says.
    Vec2f pivot = n->convertToWorldSpace({5, 10});
    // For a size of 10 by 20, the anchor {0.5, 0.5} is the local point {5, 10}. It must land on
    // the position whatever the rotation is.
    EXPECT_NEAR(pivot.x, 100, 1e-4f);
    EXPECT_NEAR(pivot.y, 100, 1e-4f);
    // A point right of the anchor goes below it under a clockwise turn.
    Vec2f right = n->convertToWorldSpace({10, 10});
    // The point is {5, 0} away from the pivot. A clockwise quarter turn makes that {0, -5}, and as
    // y grows upward the result is {100, 95}.
    EXPECT_NEAR(right.x, 100, 1e-4f);
    EXPECT_NEAR(right.y, 95, 1e-4f);

    // A node whose anchor is ignored is placed by its bottom-left corner.
    RefPtr<Layer> layer = Layer::create();
    layer->setPosition(10, 20);
    Vec2f corner = layer->convertToWorldSpace({0, 0});
    EXPECT_NEAR(corner.x, 10, 1e-4f);
    EXPECT_NEAR(corner.y, 20, 1e-4f);
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    struct Case {
        const char* what;
        Vec2f position, anchor;
        float sx, sy, rotation;
        RectF expected;
    };
    // The node is 40 by 20 before scaling. In the first row the centre anchor takes {20, 10} off
    // {50, 60}, giving a corner at {30, 50}. A mirrored node still gets a positive width, with its
    // corner at -40. In the last row the scaled 80 by 20 node turns counter-clockwise about {10,
    // 10}: its length runs up from 10 to 90 and its height runs left from 10 to -10.
    const Case cases[] = {
        {"plain, anchor at centre", {50, 60}, {0.5f, 0.5f}, 1, 1, 0, {30, 50, 40, 20}},
        {"anchor bottom-left", {50, 60}, {0, 0}, 1, 1, 0, {50, 60, 40, 20}},
        {"non-uniform scale", {0, 0}, {0.5f, 0.5f}, 2, 3, 0, {-40, -30, 80, 60}},
        {"negative scale mirrors", {0, 0}, {0, 0}, -1, 1, 0, {-40, 0, 40, 20}},
        {"quarter turn swaps sides", {0, 0}, {0.5f, 0.5f}, 1, 1, 90, {-10, -20, 20, 40}},
        {"turn and scale", {10, 10}, {0, 0}, 2, 1, -90, {-10, 10, 20, 80}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        n->setContentSize({40, 20});
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        RefPtr<Node> parent = Node::create();
        parent->setPosition(1000, 1000);   // must not matter
        parent->addChild(n);
        RectF b = n->getBoundingBox();
        EXPECT_NEAR(b.getMinX(), c.expected.getMinX(), 1e-3f) << c.what;
        EXPECT_NEAR(b.getMinY(), c.expected.getMinY(), 1e-3f) << c.what;
        EXPECT_NEAR(b.size.width, c.expected.size.width, 1e-3f) << c.what;
        EXPECT_NEAR(b.size.height, c.expected.size.height, 1e-3f) << c.what;
    }
}

TEST_F(NodeTest, OpacityAndColourCascadeUnlessAColourLayerHoldsThem) {
    RefPtr<Node> parent = Node::create();
    parent->setOpacity(128);
    parent->setColor({255, 0, 255});
    RefPtr<Node> child = Node::create();
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64. The
    // child sets no colour, so it shows the parent's unchanged.
    child->setOpacity(128);
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 255}));

    // A dimming layer's alpha is its fill, not a fade of its buttons.
    RefPtr<LayerColor> dim = LayerColor::create({0, 0, 0, 200});
    RefPtr<Node> button = Node::create();
    dim->addChild(button);
    EXPECT_EQ(button->getDisplayedOpacity(), 255);
    // Created without a size, the layer covers the whole window.
    EXPECT_EQ(dim->getContentSize(), director()->getWinSize());
}

TEST_F(NodeTest, LifecycleCallbacksReachTheSubtreeInOrder) {
    auto parent = makeRef<LoggingNode>("p", &log);
    auto child = makeRef<LoggingNode>("c", &log);
    parent->addChild(child);
    EXPECT_TRUE(log.empty());   // nothing runs off-screen

    scene->addChild(parent);   // a settled scene: both enter callbacks
    // Each callback runs through the complete subtree before the next kind starts, children ahead
    // of parents. Removal follows the same pattern, with both exitStart entries ahead of the first
    // exit.
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter", "c.enterDone", "p.enterDone"}));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"c.exitStart", "p.exitStart", "c.exit", "p.exit"}));
    EXPECT_FALSE(child->isRunning());

    // Adding to a running node that has not finished its transition gives onEnter only.
    log.clear();
    RefPtr<Scene> fresh = Scene::create();
    director()->replaceScene(fresh);   // fresh is entered, its fade not yet done
    auto late = makeRef<LoggingNode>("late", &log);
    fresh->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"late.enter"}));
    // One second of frames lets the fade finish. Only then does enterDone arrive, and enter must
    // not come a second time.
    runFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"late.enter", "late.enterDone"}));
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsTimersAndListeners) {
    RefPtr<Node> n = Node::create();
    RefPtr<Node> kid = Node::create();
    n->addChild(kid);
    scene->addChild(n);
    int ticks = 0, kidTicks = 0, touches = 0;
    // An interval of 0 fires on each step, so one frame is enough to show that the timer works.
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    kid->schedule([&](float) { ++kidTicks; }, 0, "tick");
    n->runAction(MoveBy::create(1, {100, 0}));
    kid->runAction(RotateBy::create(1, 90));
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, void*) { return ++touches, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, kid);

    // This frame proves that timers and actions really ran; otherwise the unchanged counts after
    // the removal would mean nothing.
    runFrames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(kidTicks, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // Comparing with a count taken just before the removal keeps the check independent of other
    // listeners.
    const size_t listenersBefore = director()->getEventDispatcher()->getListenerCount();

    // Only n is removed, but the cleanup has to reach kid too, which holds its own timer, action
    // and listener.
    n->removeFromParent();   // cleanup by default
    runFrames(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(kidTicks, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(kid->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(kid->isScheduled("tick"));
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), listenersBefore - 1);
    EXPECT_FALSE(listener->registered);

    // Re-added, it stays still: cleanup is not a pause.
    Vec2f at = n->getPosition();
    // If the action had only been paused, five more frames of 100 units per second would move the
    // node by about 8.3 units.
    scene->addChild(n);
    runFrames(5);
    EXPECT_EQ(n->getPosition(), at);
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReAddingResumes) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    // 60 units in one second make one unit per step, so after ten frames both the tick count and x
    // are 10.
    n->runAction(MoveBy::create(1, {60, 0}));
    runFrames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3f);

    // Without cleanup, the timer and the action are kept but stand still. The ten frames off the
    // tree count for nothing, and the 50 after re-adding complete the 60 steps of the move.
    n->removeFromParentAndCleanup(false);
    runFrames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3f);

    scene->addChild(n);
    runFrames(50);
    EXPECT_EQ(ticks, 60);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
}

TEST_F(NodeTest, DroppingTheLastReferenceOfARunningNodeIsSafe) {
    // A node removed without cleanup and then freed must leave nothing behind
    // that the next frame would touch.
    int ticks = 0;
    {
        // n is the only reference outside the scene, so once it has been removed from the tree,
        // the closing brace drops the last one held here.
        RefPtr<Node> n = Node::create();
        scene->addChild(n);
        // The node is registered in several ways at once: a timer, an update, an endless action
        // and a listener. Each could keep a pointer to it after it is freed.
        n->schedule([&](float) { ++ticks; }, 0, "tick");
        n->scheduleUpdate();
        n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            EventListenerKeyboard::create(), n);
        n->removeFromParentAndCleanup(false);
    }
    // The frames and the key press make the scheduler, the actions and the dispatcher go through
    // their lists, where a stale entry would be used. ticks stays 0 because no frame ran while the
    // node was in the tree.
    runFrames(3);
    director()->getEventDispatcher()->handleKeyPressed(KeyCode::Space);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
}
