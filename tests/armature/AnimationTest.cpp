// Movement playback: keyframe sampling, looping and the loop override, speed
// scale, blending, events, and callbacks that take over the animation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArmatureTestKit.h"
#include "engine/armature/Armature.h"

using namespace engine;
using armtest::addSolidFrame;
using armtest::parseOrFail;

namespace {

// Plays three movements on a two-bone armature and checks the pose, the current frame and the
// events after a known number of steps. The fixture parses this XML, creates the armature and
// installs a callback that writes each event to a list as text; a test then calls play, steps the
// clock and compares. Poses are read through the bone named body, while tail has no track and
// shows what an untouched bone does. Some tests put their own callback in place of the fixture's,
// to act on the armature from inside an event. The last test runs a second armature beside the
// first to compare frozen and running playback.
const char* kAnimXml = R"(<armature name="anim">
  <bone name="body"><display frame="anim/body.png"/><display frame="anim/body2.png"/></bone>
  <bone name="tail" parent="body" x="5"><display frame="anim/body.png"/></bone>
  <movement name="walk" duration="10" loop="1">
    <track bone="body">
      <key frame="0" y="0" rotation="0" opacity="255"/>
      <key frame="4" y="40" rotation="-20" opacity="55" display="1" tween="0"/>
      <key frame="8" y="0" rotation="0"/>
    </track>
  </movement>
  <movement name="once" duration="6" loop="0">
    <track bone="body"><key frame="0" x="0"/><key frame="6" x="60"/></track>
  </movement>
  <movement name="high" duration="20" blend="4">
    <track bone="body"><key frame="0" y="100"/></track>
  </movement>
</armature>)";

// At speed scale 1 a step of this length moves the animation by one frame, so step counts in the
// tests can be read as frame numbers.
constexpr float kStep = 1.0f / 60.0f;

class ArmatureAnimationTest : public ::testing::Test {
protected:
    // The frames are registered before the armature is created, because creation fails when a
    // display names an unknown frame.
    void SetUp() override {
        addSolidFrame("anim/body.png", 10, 10);
        addSolidFrame("anim/body2.png", 12, 12);
        arm = Armature::createWithData(parseOrFail(kAnimXml));
        ASSERT_TRUE(arm);
        anim = arm->getAnimation();
        // Text entries let a test compare the whole order of events at once. A type that is
        // neither START nor COMPLETE is written as a loop.
        anim->setMovementEventCallFunc([this](Armature* a, MovementEventType type, const std::string& id) {
            EXPECT_EQ(a, arm.get());
            events.push_back(std::string(type == MovementEventType::START      ? "start:"
                                         : type == MovementEventType::COMPLETE ? "complete:"
                                                                               : "loop:") + id);
        });
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) arm->update(kStep);
    }
    const BonePose& body() { return arm->getBone("body")->getPose(); }

    RefPtr<Armature> arm;
    ArmatureAnimation* anim = nullptr;
    std::vector<std::string> events;
};

// One row of the sampling table: the frame to jump to and the pose expected on the body bone
// there.
struct SampleCase {
    float frame;
    float y, rotation, opacity;
    int display;
};

TEST_F(ArmatureAnimationTest, SamplesTweenedAndHeldKeys) {
    // Between keys 0 and 4 values run in a straight line: frame 2 is half way, so y is 0 + 40 *
    // 0.5 = 20, rotation is -10 and opacity is 255 - 200 * 0.5 = 155. The display index is not
    // blended; it changes at the key itself.
    const SampleCase cases[] = {
        {-5, 0, 0, 255, 0},      // before the start: the first key
        {0, 0, 0, 255, 0},
        {2, 20, -10, 155, 0},    // half way between tweened keys; the display holds
        {4, 40, -20, 55, 1},
        {6, 40, -20, 55, 1},     // tween="0" holds until the next key
        {8, 0, 0, 255, 0},       // an omitted display is the setup's
        {10, 0, 0, 255, 0},      // after the last key: the last key
    };
    for (const SampleCase& c : cases) {
        // The pose is read with no update in between, so gotoAndPause has to work it out before it
        // returns.
        ASSERT_TRUE(anim->gotoAndPause("walk", c.frame));
        EXPECT_FLOAT_EQ(body().y, c.y) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(body().rotation, c.rotation) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(body().opacity, c.opacity) << "frame " << c.frame;
        EXPECT_EQ(body().displayIndex, c.display) << "frame " << c.frame;
        // A bone without a track stays at its setup.
        EXPECT_FLOAT_EQ(arm->getBone("tail")->getPose().x, 5.0f);
    }
}

TEST_F(ArmatureAnimationTest, LoopedMovementWrapsAndReportsEachLoop) {
    ASSERT_TRUE(anim->play("walk"));
    EXPECT_EQ(anim->getCurrentMovementID(), "walk");
    EXPECT_TRUE(events.empty());   // START comes with the first step
    steps(25);
    // 25 steps through a movement of 10 frames wrap at 10 and at 20, which leaves frame 5 and two
    // loop events. Frame 5 lies in the stretch held from key 4, hence y 40 below.
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 5.0f);
    EXPECT_FLOAT_EQ(body().y, 40.0f);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"start:walk", "loop:walk", "loop:walk"}));
}

TEST_F(ArmatureAnimationTest, OnceMovementCompletesAndHoldsItsLastFrame) {
    ASSERT_TRUE(anim->play("once"));
    // x goes from 0 to 60 over 6 frames, 10 a frame, so five steps give 50. The sixth reaches the
    // duration, puts x on the last key and completes the movement.
    steps(5);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(body().x, 50.0f);
    steps(1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->isComplete());
    EXPECT_FLOAT_EQ(body().x, 60.0f);
    steps(10);
    EXPECT_FLOAT_EQ(body().x, 60.0f);
    EXPECT_EQ(anim->getCurrentMovementID(), "once");
    // The ten further steps add no event: completion is reported once.
    EXPECT_EQ(events, (std::vector<std::string>{"start:once", "complete:once"}));
}

TEST_F(ArmatureAnimationTest, LoopArgumentOverridesTheMovementsFlag) {
    // A loop argument of -1 keeps the movement's own flag, 0 plays it once and 1 loops it,
    // whatever the XML says. Each movement is tried with all three.
    struct Case { const char* movement; int loop; bool loops; };
    const Case cases[] = {{"walk", -1, true}, {"walk", 0, false}, {"walk", 1, true},
                          {"once", -1, false}, {"once", 1, true}, {"once", 0, false}};
    for (const Case& c : cases) {
        events.clear();
        ASSERT_TRUE(anim->play(c.movement, 0, c.loop));
        int duration = arm->getArmatureData().findMovement(c.movement)->duration;
        // One step more than the duration passes the end exactly once, so two events are due: the
        // start, then a loop or a completion. For "walk" that is 11 steps, for "once" 7.
        steps(duration + 1);
        EXPECT_EQ(anim->isPlaying(), c.loops) << c.movement << " loop " << c.loop;
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1], std::string(c.loops ? "loop:" : "complete:") + c.movement);
    }
}

TEST_F(ArmatureAnimationTest, SpeedScaleSetsFramesPerStep) {
    anim->setSpeedScale(0.5f);
    anim->play("walk");
    // Four steps of half a frame reach frame 2, where y is 20, the same pose as two steps at full
    // speed.
    steps(4);
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 2.0f);
    EXPECT_FLOAT_EQ(body().y, 20.0f);

    anim->setSpeedScale(0.0f);
    steps(3);
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 2.0f);

    // A negative scale is clamped to 0 rather than playing backwards, while NaN is ignored and the
    // earlier value of 2 stays. The step that follows confirms it by moving from frame 2 to frame
    // 4.
    anim->setSpeedScale(-3.0f);
    EXPECT_FLOAT_EQ(anim->getSpeedScale(), 0.0f);
    anim->setSpeedScale(2.0f);
    anim->setSpeedScale(std::nanf(""));
    EXPECT_FLOAT_EQ(anim->getSpeedScale(), 2.0f);
    steps(1);
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 4.0f);
    // A huge speed wraps once per step, whatever it skips.
    anim->setSpeedScale(1.0e9f);
    // Emptied so that the comparison below sees the events of this one step alone.
    events.clear();
    steps(1);
    EXPECT_LT(anim->getCurrentFrame(), 10.0f);
    EXPECT_EQ(events, std::vector<std::string>{"loop:walk"});
}

TEST_F(ArmatureAnimationTest, PauseResumeAndStop) {
    anim->play("walk");
    steps(2);
    // Pausing keeps the clock at frame 2, and resume goes on from there instead of starting over,
    // so one step gives 3.
    anim->pause();
    EXPECT_FALSE(anim->isPlaying());
    steps(3);
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 2.0f);
    anim->resume();
    steps(1);
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 3.0f);
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    // Taken after stop, so the check covers the steps that follow it, not the act of stopping.
    float y = body().y;
    steps(3);
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 3.0f);
    EXPECT_FLOAT_EQ(body().y, y);              // the pose stays where it stopped
    EXPECT_EQ(anim->getCurrentMovementID(), "walk");
}

TEST_F(ArmatureAnimationTest, BlendsFromTheCurrentPose) {
    anim->play("walk");
    steps(2);                       // y 20, rotation -10
    ASSERT_FLOAT_EQ(body().y, 20.0f);
    anim->play("high", 4);
    EXPECT_FLOAT_EQ(body().y, 20.0f);          // nothing moved yet
    // The blend covers the 80 between y 20 and y 100 in four equal parts of 20, one for each step.
    // The fifth value shows that y stays at the target once the blend is over.
    const float expected[] = {40, 60, 80, 100, 100};
    for (float e : expected) {
        steps(1);
        EXPECT_FLOAT_EQ(body().y, e);
    }
    // "high" has no rotation in its key, so the -10 left by "walk" blends back to the setup's 0.
    EXPECT_FLOAT_EQ(body().rotation, 0.0f);

    // -1 takes the movement's own blend (4 frames for "high"), 0 jumps.
    anim->play("walk", 0);
    steps(2);
    anim->play("high");
    // Two of the four blend frames: 20 + 80 * 2 / 4 = 60.
    steps(2);
    EXPECT_FLOAT_EQ(body().y, 60.0f);
    // A blend of 0 sets the new pose inside play itself; no step is needed before y reads 0.
    anim->play("walk", 0);
    EXPECT_FLOAT_EQ(body().y, 0.0f);
}

TEST_F(ArmatureAnimationTest, FirstPlayDoesNotBlendFromTheSetup) {
    // Ten blend frames are asked for, yet y is 100 at once: with no movement played before, there
    // is no pose worth blending from.
    anim->play("high", 10);
    EXPECT_FLOAT_EQ(body().y, 100.0f);
}

TEST_F(ArmatureAnimationTest, UnknownMovementChangesNothing) {
    anim->play("walk");
    steps(3);
    // Capturing begins just before the failing call, so the log holds what that call wrote. It has
    // to name both the movement and the armature.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(anim->play("swim"));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"swim\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"anim\""), std::string::npos) << log;
    EXPECT_EQ(anim->getCurrentMovementID(), "walk");
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 3.0f);
}

TEST_F(ArmatureAnimationTest, CallbackMayStartAnotherMovement) {
    anim->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& id) {
        events.push_back(id);
        // Calls play from inside the update that is still reporting the end of "once". The new
        // movement must survive the rest of that update.
        if (type == MovementEventType::COMPLETE) anim->play("walk", 0);
    });
    anim->play("once");
    steps(6);
    EXPECT_EQ(anim->getCurrentMovementID(), "walk");
    EXPECT_TRUE(anim->isPlaying());
    // The step that completed "once" does not also advance "walk", which waits at frame 0. Its
    // START comes with the next step, so the ids read "once" for the start, "once" for the end,
    // then "walk".
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 0.0f);
    steps(1);
    EXPECT_EQ(events, (std::vector<std::string>{"once", "once", "walk"}));
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 1.0f);
}

TEST_F(ArmatureAnimationTest, StopInsideStartKeepsTheFirstFrame) {
    // START is reported before the clock moves, so stopping there leaves the animation on frame 0
    // however many steps follow.
    anim->setMovementEventCallFunc([this](Armature*, MovementEventType, const std::string&) { anim->stop(); });
    anim->play("walk");
    steps(5);
    EXPECT_FLOAT_EQ(anim->getCurrentFrame(), 0.0f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(ArmatureAnimationTest, CallbackMayDropTheLastReference) {
    RefPtr<Node> parent = Node::create();
    // A plain pointer is needed because arm gives up its reference below, and a second RefPtr
    // would keep the armature alive and defeat the test.
    Armature* raw = arm.get();
    parent->addChild(raw);
    arm.reset();    // the parent holds the only reference now
    bool called = false;
    // Replaces the fixture's callback, which compares its argument with arm and would fail now
    // that arm is empty.
    raw->getAnimation()->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType type, const std::string&) {
            if (type != MovementEventType::COMPLETE) return;
            called = true;
            a->removeFromParent();
        });
    raw->getAnimation()->play("once");
    // "once" lasts 6 frames, so the sixth update completes it and the callback drops the last
    // reference while update is still running. The loop must not go further: raw is dangling
    // afterwards, and the checks below look at the flag and the parent instead.
    for (int i = 0; i < 6; ++i) raw->update(kStep);   // the last step frees it
    EXPECT_TRUE(called);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace

// A frozen armature skips the posing, not the clock: thawed, its bones stand
// exactly where those of one that was never frozen stand, through blends, a
// stop inside a blend, loops and events on the way.
TEST_F(ArmatureAnimationTest, AFrozenPoseCatchesUpExactlyOnThawing) {
    RefPtr<Armature> twin = Armature::createWithData(parseOrFail(kAnimXml));
    ASSERT_TRUE(twin);
    std::vector<std::string> twinEvents;
    // These entries begin with the type as a number and the fixture's with a word, so the two
    // lists can be compared by length but not by content.
    twin->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, MovementEventType type, const std::string& id) {
            twinEvents.push_back(std::to_string(int(type)) + id);
        });
    events.clear();
    // Does the same thing to both armatures, so that their clocks stay level and freezing is the
    // one difference between them.
    auto both = [&](auto&& f) {
        f(arm.get());
        f(twin.get());
    };
    // Compares with exact equality, not a tolerance: catching up must give the same floats as
    // posing step by step, with no rounding drift between the two.
    auto expectSame = [&](const char* when) {
        for (const char* name : {"body", "tail"}) {
            const BonePose& a = arm->getBone(name)->getPose();
            const BonePose& b = twin->getBone(name)->getPose();
            EXPECT_EQ(a.y, b.y) << when << " " << name;
            EXPECT_EQ(a.rotation, b.rotation) << when << " " << name;
            EXPECT_EQ(a.opacity, b.opacity) << when << " " << name;
            EXPECT_EQ(a.displayIndex, b.displayIndex) << when << " " << name;
            const AffineTransform& ta = arm->getBone(name)->getSkeletonTransform();
            const AffineTransform& tb = twin->getBone(name)->getSkeletonTransform();
            EXPECT_TRUE(ta.a == tb.a && ta.b == tb.b && ta.tx == tb.tx && ta.ty == tb.ty) << when << " " << name;
        }
        EXPECT_EQ(arm->getContentSize(), twin->getContentSize()) << when;
        EXPECT_EQ(arm->getAnchorPoint(), twin->getAnchorPoint()) << when;
    };
    auto stepBoth = [&](int n) {
        for (int i = 0; i < n; ++i) both([](Armature* a) { a->update(kStep); });
    };

    // Thaws for the comparison and freezes again, so the steps after it are once more skipped by
    // the posing.
    auto thawAndCompare = [&](const char* when) {
        arm->setPoseFrozen(false);
        expectSame(when);
        arm->setPoseFrozen(true);
    };

    both([](Armature* a) { a->getAnimation()->play("walk"); });
    stepBoth(2);
    arm->setPoseFrozen(true);
    const float frozenY = body().y;
    stepBoth(3);
    EXPECT_EQ(body().y, frozenY) << "no pose is worked out while frozen";
    // The shown pose was frozen at frame 2 with y 20, but the clock stands at frame 5, where y is
    // 40. The blend has to begin at 40, giving 55 after one of its four steps.
    both([](Armature* a) { a->getAnimation()->play("high", 4); });
    stepBoth(1);
    thawAndCompare("blending from the pose the clock stood at");
    stepBoth(1);
    // Stopped two steps into a blend of four, so thawing has to yield a half-blended pose that is
    // no key of either movement.
    both([](Armature* a) { a->getAnimation()->stop(); });
    stepBoth(2);
    thawAndCompare("stopped inside the blend");
    both([](Armature* a) { a->getAnimation()->play("walk", 3); });
    // Thirteen steps outlast the blend of 3 frames and carry the 10-frame movement past its end.
    stepBoth(13);
    thawAndCompare("a loop later");
    arm->setPoseFrozen(false);
    stepBoth(4);
    expectSame("running thawed");
    EXPECT_EQ(events.size(), twinEvents.size()) << "the events come while frozen too";
}
