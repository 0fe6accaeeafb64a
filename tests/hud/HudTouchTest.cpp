// Touches over time: sliding between zones, several fingers sharing the
// flags, cancelled touches, and the pause picture.
#include "HudTestKit.h"

#include "play/PauseLayer.h"
#include "world/LevelLists.h"

namespace hudtest {
namespace {

// On 1136 x 640: left band x < 209, right band 211 < x < 568, jump half from
// 568, fire zone x >= 956 and y >= 240, pause picture (20, 560)-(80, 620).
class HudTouchTest : public HudTest {
protected:
    // The hero is put on the ground because a jump press is refused in the air, which would leave
    // jumpHeld false in the tests that expect it. The base set-up must come first, since it makes
    // the hero and the content the HUD is built from.
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) return;
        hero->onGroundFlag = true;
        buildHud();
    }
    struct Flags {
        bool left, right, jump;
    };
    // Checks the flags in DataStub and the button pictures against the same values, so it only
    // suits moments when the two agree. A refused jump shows the pressed picture with the flag
    // down and has to be checked separately.
    void expectFlags(Flags f, const char* where) {
        EXPECT_EQ(data->leftHeld, f.left) << where;
        EXPECT_EQ(data->rightHeld, f.right) << where;
        EXPECT_EQ(data->jumpHeld, f.jump) << where;
        EXPECT_EQ(showsPressed("left"), f.left) << where;
        EXPECT_EQ(showsPressed("right"), f.right) << where;
        EXPECT_EQ(showsPressed("jump"), f.jump) << where;
    }
};

// The buttons' centres at x 110 and 310 put splitX at 210, and from 209 to 211 no direction
// applies. A slide presses a direction only when it comes straight from the opposite band.
TEST_F(HudTouchTest, SlidingBetweenTheMoveButtonsSwitchesDirection) {
    touchBegan(1, {100, 50});
    expectFlags({true, false, false}, "began left");
    touchMoved(1, {300, 60});
    expectFlags({false, true, false}, "slid right");
    touchMoved(1, {210, 60});
    expectFlags({false, false, false}, "slid onto splitX");
    // The previous point, 210, lay in neither band, so arriving in the left band presses nothing.
    touchMoved(1, {100, 60});
    expectFlags({false, false, false}, "from splitX into the left band presses nothing");
    // What counts is the band the finger leaves, not whether its flag was up: left was never
    // pressed here, yet right is.
    touchMoved(1, {300, 60});
    expectFlags({false, true, false}, "from the left band into the right band presses right");
    touchMoved(1, {100, 60});
    expectFlags({true, false, false}, "and back");
    touchMoved(1, {800, 60});
    expectFlags({false, false, false}, "into the jump half releases and does not jump");
    touchEnded(1, {800, 60});
    expectFlags({false, false, false}, "ended");
}

TEST_F(HudTouchTest, SlidingIntoJumpOrFireDoesNotPressThem) {
    touchBegan(1, {700, 100});
    expectFlags({false, false, true}, "began in the jump half");
    // The fire zone lies inside the jump half, as 1100 is also beyond 568, so the finger has not
    // left the half and the jump stays held.
    touchMoved(1, {1100, 600});
    expectFlags({false, false, true}, "into the fire zone: still the jump half, no fire");
    EXPECT_EQ(data->bulletNum, 20);
    EXPECT_FALSE(showsPressed("fire"));
    hero->velocity.x = 7.5f;
    touchMoved(1, {300, 100});
    expectFlags({false, false, false}, "out of the jump half releases the jump");
    // The release follows from the zone being left, although this finger never pressed fire and no
    // bullet was spent.
    EXPECT_TRUE(hero->coasting) << "out of the fire zone releases fire";
    EXPECT_EQ(hero->coastFrames, 10);
    touchEnded(1, {300, 100});
    expectFlags({false, false, false}, "ended in the right band");
}

TEST_F(HudTouchTest, LeavingTheFireZoneReleasesFireWithoutJumping) {
    touchBegan(1, {1100, 600});
    EXPECT_EQ(data->bulletNum, 19);
    EXPECT_TRUE(showsPressed("fire"));
    expectFlags({false, false, false}, "a fire touch does not jump");
    // Only y changes, from 600 to 100, which is below the zone's lower edge at 240. The finger is
    // now in the jump half, but a slide does not press jump.
    touchMoved(1, {1100, 100});
    EXPECT_FALSE(showsPressed("fire"));
    EXPECT_TRUE(hero->coasting);
    expectFlags({false, false, false}, "below the fire zone");
    touchEnded(1, {1100, 100});
    EXPECT_EQ(data->bulletNum, 19);
}

// The flags are shared and not counted per finger, so the last event in a band decides its state.
TEST_F(HudTouchTest, FingersShareTheFlags) {
    touchBegan(1, {100, 50});
    touchBegan(2, {700, 50});
    expectFlags({true, false, true}, "left and jump at once");
    touchEnded(2, {700, 50});
    expectFlags({true, false, false}, "the jump finger lifted");
    touchBegan(3, {150, 50});
    // Finger 1 is still down in the left band at this point, yet its direction is cleared along
    // with finger 3's.
    touchEnded(3, {150, 50});
    expectFlags({false, false, false}, "a second finger ending in the left band clears left for both");
    touchBegan(4, {300, 50});
    expectFlags({false, true, false}, "right");
    touchCancelled(4, {300, 50});
    expectFlags({false, false, false}, "a cancelled touch releases like an ended one");
    touchCancelled(1, {100, 50});
}

// The overlay found among the scene's children, or nullptr.
PauseLayer* pauseOverlay(Scene* scene) {
    // The overlay is recognised by its type, and only direct children of the scene are searched.
    for (const auto& child : scene->getChildren())
        if (auto* overlay = dynamic_cast<PauseLayer*>(child.get())) return overlay;
    return nullptr;
}

TEST_F(HudTouchTest, PauseActsWhereTheTouchEnds) {
    // The smallest pause layout the overlay accepts.
    std::ofstream(dir / "node/PauseNode.csb") << R"({"version": 1, "root": {"type": "Node", "name": "PauseNode"}})";
    // Drops whatever was recorded during set-up, so that the later count covers only the touches
    // below.
    takeSounds();

    touchBegan(1, {50, 600});
    expectFlags({false, false, false}, "a touch on the pause picture presses nothing");
    touchEnded(1, {300, 50});
    EXPECT_FALSE(data->paused) << "began on pause, ended elsewhere";
    EXPECT_EQ(pauseOverlay(scene.get()), nullptr);

    touchBegan(2, {100, 50});
    expectFlags({true, false, false}, "began in the left band");
    // The pause depends on the end point alone: this touch began in the left band and still pauses
    // the game.
    touchEnded(2, {50, 600});
    expectFlags({false, false, false}, "the end on the pause picture also releases the left band");
    EXPECT_TRUE(data->paused);
    EXPECT_EQ(countSound("Pause On"), 1);
    PauseLayer* overlay = pauseOverlay(scene.get());
    ASSERT_TRUE(overlay);
    // Far above the HUD's order of 4, so the overlay is drawn over it.
    EXPECT_EQ(overlay->getLocalZOrder(), 100000);
}

TEST_F(HudTouchTest, PauseWithoutAnOverlayStillPauses) {
    const size_t children = scene->getChildrenCount();   // no pause layout: the overlay cannot be made
    touchBegan(1, {50, 600});
    touchEnded(1, {50, 600});
    EXPECT_TRUE(data->paused);
    EXPECT_EQ(scene->getChildrenCount(), children);
}

TEST_F(HudTouchTest, ARegisteredFactoryMakesTheOverlay) {
    RefPtr<Node> made;
    // The lambda stores the node in the test's own reference and returns it, so the test can
    // inspect the same object the HUD added. It refers to a local, which is why TearDown clears
    // the factory.
    HudLayer::setPauseLayerFactory([&made] { return made = Node::create(); });
    touchBegan(1, {50, 600});
    touchEnded(1, {50, 600});
    EXPECT_TRUE(data->paused);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getParent(), scene.get());
    EXPECT_EQ(made->getLocalZOrder(), 100000);
}

// The picture follows the finger while the flags and the stock follow the effect, so the two are
// checked apart here.
TEST_F(HudTouchTest, ButtonPicturesFollowPressesThatHadNoEffect) {
    hero->onGroundFlag = false;   // in the air: the jump press is refused
    takeSounds();
    touchBegan(1, {700, 100});
    EXPECT_TRUE(showsPressed("jump"));
    EXPECT_FALSE(data->jumpHeld);
    EXPECT_TRUE(takeSounds().empty());
    touchEnded(1, {700, 100});
    EXPECT_FALSE(showsPressed("jump"));

    data->setBulletNum(0);   // nothing to shoot
    touchBegan(2, {1100, 600});
    EXPECT_TRUE(showsPressed("fire"));
    // With no bullets left, the press adds no entry to the level's list.
    EXPECT_EQ(LevelLists::get().spInfos.size(), 0u);
    touchEnded(2, {1100, 600});
    EXPECT_FALSE(showsPressed("fire"));
}

TEST_F(HudTouchTest, TheHudSwallowsTheTouchesItClaims) {
    int behind = 0;
    auto listener = EventListenerTouchOneByOne::create();
    // Returning true would claim the touch, but the counter should stay at zero because the HUD
    // takes it first.
    listener->onTouchBegan = [&behind](Touch*, void*) {
        ++behind;
        return true;
    };
    dispatcher()->addEventListenerWithFixedPriority(listener.get(), 10);   // after the scene graph
    touchBegan(1, {210, 50});   // a dead spot: claimed all the same
    EXPECT_EQ(behind, 0);
    touchEnded(1, {210, 50});
}

}  // namespace
}  // namespace hudtest
