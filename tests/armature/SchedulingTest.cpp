// The armature in a running scene: the director's steps drive its animation,
// and pausing the node pauses the animation with it.
#include <gtest/gtest.h>

#include "ArmatureTestKit.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/armature/Armature.h"
#include "kit/TestKit.h"

using namespace engine;

namespace {

// Puts a one-bone armature into a running scene and checks that its animation clock follows the
// director's frames, the node's pause state and its place in the scene. SetUp builds the armature
// and starts the scene; each test then plays "m" and steps whole frames. The keys move bone "b"
// from x 0 to 100 over 100 frames, so its x equals the current frame.
class ArmatureSchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is a singleton, so a scene left by an earlier test would otherwise still be
        // running here.
        Director::getInstance()->resetForTests();
        armtest::addSolidFrame("sched/body.png", 10, 10);
        arm = Armature::createWithData(armtest::parseOrFail(R"(<armature name="sched">
            <bone name="b"><display frame="sched/body.png"/></bone>
            <movement name="m" duration="100"><track bone="b"><key frame="0"/><key frame="100" x="100"/></track></movement>
            </armature>)"));
        ASSERT_TRUE(arm);
        scene = Scene::create();
        scene->addChild(arm.get());
        Director::getInstance()->runWithScene(scene.get());
    }
    void TearDown() override { Director::getInstance()->resetForTests(); }
    void steps(int n) { testkit::runFrames(n); }

    RefPtr<Scene> scene;
    RefPtr<Armature> arm;
};

TEST_F(ArmatureSchedulingTest, EachStepAdvancesSpeedScaleFrames) {
    arm->getAnimation()->setSpeedScale(0.5f);
    arm->getAnimation()->play("m");
    steps(10);
    // Ten steps at 0.5 frames each reach frame 5, where the bone's x is also 5.
    EXPECT_FLOAT_EQ(arm->getAnimation()->getCurrentFrame(), 5.0f);
    EXPECT_FLOAT_EQ(arm->getBone("b")->getPose().x, 5.0f);
}

TEST_F(ArmatureSchedulingTest, PausingTheNodePausesTheAnimation) {
    arm->getAnimation()->play("m");
    steps(3);
    arm->pause();
    steps(5);
    EXPECT_FLOAT_EQ(arm->getAnimation()->getCurrentFrame(), 3.0f);
    EXPECT_TRUE(arm->getAnimation()->isPlaying());   // only held, not stopped
    // The five paused steps add nothing: 3 + 0 + 2 gives frame 5.
    arm->resume();
    steps(2);
    EXPECT_FLOAT_EQ(arm->getAnimation()->getCurrentFrame(), 5.0f);
}

TEST_F(ArmatureSchedulingTest, OffStageArmatureDoesNotAdvance) {
    arm->getAnimation()->play("m");
    steps(2);
    // The fixture's RefPtr keeps the armature alive off stage, so it can return with its frame
    // count intact.
    arm->removeFromParent();
    steps(4);
    EXPECT_FLOAT_EQ(arm->getAnimation()->getCurrentFrame(), 2.0f);
    scene->addChild(arm.get());
    steps(1);
    EXPECT_FLOAT_EQ(arm->getAnimation()->getCurrentFrame(), 3.0f);
}

}  // namespace
