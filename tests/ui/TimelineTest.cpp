// Layout timelines: the values at given frames, played once or looped on the
// root node like an action, and the checks on the timeline's own fields.
#include <gtest/gtest.h>

#include <string>

#include "UiTestKit.h"
#include "engine/layout/LayoutLoader.h"

using engine::ActionTimeline;
using engine::LayoutLoader;
using engine::Node;
using engine::RefPtr;
using engine::Vec2f;

namespace {

// Layout and timeline are both read from this one text. The title is laid out at (5, 5), a
// position no key uses, so a test can tell an untouched layout from frame 0 at (0, 0). The
// position keys end at 40 while the duration is 60, which leaves a stretch where the last value
// must hold. Tests index the tracks by order: 0 is the title's position, 4 the stage's visibility.
const char* kAnimated = R"({
  "version": 1,
  "root": {"type": "Node", "name": "stage", "children": [
    {"type": "Node", "name": "title", "position": [5, 5]},
    {"type": "Node", "name": "group", "children": [{"type": "Node", "name": "gem"}]}
  ]},
  "timeline": {
    "duration": 60, "loop": false,
    "tracks": [
      {"node": "title", "property": "position",
       "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 20, "value": [100, 50]}, {"frame": 40, "value": [100, -50]}]},
      {"node": "title", "property": "scale", "keys": [{"frame": 0, "value": [0.1, 0.1]}, {"frame": 20, "value": 1}]},
      {"node": "gem", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 60, "value": 180}]},
      {"node": "gem", "property": "opacity", "keys": [{"frame": 0, "value": 0}, {"frame": 30, "value": 255}]},
      {"node": "stage", "property": "visible",
       "keys": [{"frame": 0, "value": false}, {"frame": 10, "value": true}, {"frame": 50, "value": false}]}
    ]
  }
})";

// Gives each test a fresh node tree in the scene and a timeline that is loaded but not yet
// running; the test decides when to run it on the root and when to play it.
class TimelineTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = LayoutLoader::createNodeFromString(kAnimated, "node/Anim.csb");
        // A failed assertion here also keeps the test body from running, so the tests can use root
        // and timeline without checking them.
        ASSERT_TRUE(root);
        scene->addChild(root);
        title = root->getChildByName("title");
        // The gem is nested inside "group", so it needs the deep search, while the title is a
        // direct child.
        gem = root->findDescendantByName("gem");
        timeline = LayoutLoader::createTimelineFromString(kAnimated, "node/Anim.csb");
        ASSERT_TRUE(timeline);
    }

    // Wraps a timeline fragment in the smallest valid layout, so that any complaint concerns the
    // fragment. Returns what the loader gives, null when it refuses, and puts whatever it wrote to
    // stderr in log. GoogleTest allows one stderr capture at a time, so don't call this while
    // another is open.
    RefPtr<ActionTimeline> badTimeline(const std::string& timelineJson, std::string& log) {
        testing::internal::CaptureStderr();
        RefPtr<ActionTimeline> t = LayoutLoader::createTimelineFromString(
            R"({"root": {"type": "Node"}, "timeline": )" + timelineJson + "}", "node/Bad.csb");
        log = testing::internal::GetCapturedStderr();
        return t;
    }

    RefPtr<Node> root;
    // Borrowed pointers into the tree that root keeps alive.
    Node* title = nullptr;
    Node* gem = nullptr;
    RefPtr<ActionTimeline> timeline;
};

TEST_F(TimelineTest, ValuesAtFrames) {
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    // Frame 10 as an example: the title is halfway to (100, 50), its scale is 0.1 + 0.9 / 2 =
    // 0.55, the gem has turned 10 x 3 = 30 degrees and its opacity is 255 x 10 / 30 = 85. Rows 49
    // and 50 stand on either side of the key that hides the stage.
    struct Expect {
        int frame;
        Vec2f position;
        float scale, rotation;
        int opacity;
        bool visible;
    } table[] = {
        {0, {0, 0}, 0.1f, 0, 0, false},       {10, {50, 25}, 0.55f, 30, 85, true},
        {20, {100, 50}, 1, 60, 170, true},    {30, {100, 0}, 1, 90, 255, true},
        {40, {100, -50}, 1, 120, 255, true},  {49, {100, -50}, 1, 147, 255, true},
        {50, {100, -50}, 1, 150, 255, false}, {60, {100, -50}, 1, 180, 255, false},
    };
    int at = 0;
    for (const Expect& e : table) {
        SCOPED_TRACE(testing::Message() << "frame " << e.frame);
        // Runs only the difference to the previous row, so rows must stay in ascending order. The
        // first row runs no frames at all: starting to play must have applied frame 0 by itself.
        testkit::runFrames(e.frame - at);
        at = e.frame;
        EXPECT_FLOAT_EQ(timeline->getCurrentFrame(), float(e.frame));
        EXPECT_NEAR(title->getPosition().x, e.position.x, 1e-3f);
        EXPECT_NEAR(title->getPosition().y, e.position.y, 1e-3f);
        EXPECT_NEAR(title->getScaleX(), e.scale, 1e-5f);
        EXPECT_NEAR(title->getScaleY(), e.scale, 1e-5f);
        EXPECT_NEAR(gem->getRotation(), e.rotation, 1e-3f);
        EXPECT_EQ(gem->getOpacity(), e.opacity);
        EXPECT_EQ(root->isVisible(), e.visible);
    }
    // Between frames the value is interpolated; visibility holds until its next key.
    const auto& tracks = timeline->getData().tracks;
    // 5.5 of the 20 frames between the first two keys: 100 x 5.5 / 20 = 27.5.
    EXPECT_NEAR(ActionTimeline::valueAt(tracks[0], 5.5f).x, 27.5f, 1e-4f);
    EXPECT_EQ(ActionTimeline::valueAt(tracks[4], 9.99f).x, 0.0f);
    // Outside the keys the nearest one holds: the first before the start, the last after the end.
    EXPECT_EQ(ActionTimeline::valueAt(tracks[0], -3).x, 0.0f);
    EXPECT_EQ(ActionTimeline::valueAt(tracks[0], 99).y, -50.0f);
}

TEST_F(TimelineTest, OnceStopsOnTheLastFrameLoopStartsOver) {
    // With a duration of 60, a loop shows frame 0 in place of frame 60, so 125 steps are two
    // passes and 5 frames. Played once, it stays on 60, and the 15 extra steps of the 75 case must
    // not call back again.
    struct Case {
        bool loop;
        int steps;
        float frame;
        bool playing;
        int passes;   // last-frame callbacks
    } cases[] = {
        {false, 59, 59, true, 0}, {false, 60, 60, false, 1}, {false, 75, 60, false, 1},
        {true, 59, 59, true, 0},  {true, 60, 0, true, 1},    {true, 70, 10, true, 1},
        {true, 125, 5, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.loop ? "loop " : "once ") << c.steps);
        // A clone per case brings its own playhead and callback, so no case inherits progress from
        // another.
        RefPtr<ActionTimeline> t = engine::refStaticCast<ActionTimeline>(timeline->clone());
        ASSERT_TRUE(t);
        int passes = 0;
        // The callback refers to this round's local counter. The clone must therefore be off the
        // node before frames run in the next round, which is why stopAllActions comes ahead of
        // runAction.
        t->setLastFrameCallFunc([&] { ++passes; });
        root->stopAllActions();
        root->runAction(t);
        t->gotoFrameAndPlay(0, c.loop);
        testkit::runFrames(c.steps);
        EXPECT_FLOAT_EQ(t->getCurrentFrame(), c.frame);
        EXPECT_EQ(t->isPlaying(), c.playing);
        EXPECT_EQ(passes, c.passes);
        // Where the loop starts over, the values are frame 0's again.
        if (c.frame == 0) {
            EXPECT_EQ(title->getPosition(), Vec2f(0, 0));
        }
        if (!c.playing) {
            EXPECT_EQ(title->getPosition(), Vec2f(100, -50));
        }
    }
}

TEST_F(TimelineTest, PlayBeforeOrAfterRunningOnTheNode) {
    // Played first, then run: frame 0 shows as soon as it has its node.
    timeline->gotoFrameAndPlay(0, false);
    EXPECT_EQ(title->getPosition(), Vec2f(5, 5));   // no node yet
    root->runAction(timeline);
    // No frame has run since runAction, so attaching the node is what applied frame 0.
    EXPECT_EQ(title->getPosition(), Vec2f(0, 0));
    testkit::runFrames(20);
    EXPECT_EQ(title->getPosition(), Vec2f(100, 50));

    // Paused and resumed.
    timeline->pause();
    testkit::runFrames(5);
    EXPECT_FLOAT_EQ(timeline->getCurrentFrame(), 20);
    timeline->resume();
    testkit::runFrames(5);
    // 25 and not 30: the five frames that passed during the pause are not caught up.
    EXPECT_FLOAT_EQ(timeline->getCurrentFrame(), 25);
    timeline->gotoFrameAndPause(40);
    // Jumping to a paused frame shows its values at once, without waiting for a frame to run.
    EXPECT_EQ(title->getPosition(), Vec2f(100, -50));
    EXPECT_FALSE(timeline->isPlaying());

    // Run but never played: the layout keeps its own values.
    RefPtr<Node> other = LayoutLoader::createNodeFromString(kAnimated, "node/Anim.csb");
    // A second tree is needed, since the timeline has already moved the first one's title away
    // from (5, 5).
    scene->addChild(other);
    other->runAction(LayoutLoader::createTimelineFromString(kAnimated, "node/Anim.csb"));
    testkit::runFrames(10);
    EXPECT_EQ(other->getChildByName("title")->getPosition(), Vec2f(5, 5));
}

TEST_F(TimelineTest, FileWithoutTimelineGivesAnEmptyOne) {
    RefPtr<ActionTimeline> t = LayoutLoader::createTimelineFromString(R"({"root": {"type": "Node"}})", "node/Plain.csb");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getDuration(), 0);
    RefPtr<Node> plain = Node::create();
    scene->addChild(plain);
    plain->runAction(t);
    // Looping over a duration of 0 is the edge case: there is no length to wrap around, and the
    // playhead has to stay on 0.
    t->gotoFrameAndPlay(0, true);
    testkit::runFrames(3);   // nothing to do, nothing breaks
    EXPECT_FLOAT_EQ(t->getCurrentFrame(), 0);

    // Without a duration, the last key ends it.
    std::string log;
    // Node "a" does not exist in the layout, yet loading succeeds, because names are looked up
    // only once the timeline has a node to run on.
    t = badTimeline(R"({"tracks": [{"node": "a", "property": "rotation", "keys": [{"frame": 7, "value": 1}]}]})", log);
    ASSERT_TRUE(t) << log;
    EXPECT_EQ(t->getDuration(), 7);
}

TEST_F(TimelineTest, TrackForAMissingNodeIsSkipped) {
    std::string log;
    RefPtr<ActionTimeline> t = badTimeline(R"({"duration": 10, "tracks": [
        {"node": "nobody", "property": "opacity", "keys": [{"frame": 0, "value": 0}]},
        {"node": "title", "property": "opacity", "keys": [{"frame": 0, "value": 10}]}]})",
                                           log);
    ASSERT_TRUE(t);
    // This capture opens after loading, so the warning it must contain comes from running or
    // playing the timeline.
    testing::internal::CaptureStderr();
    root->runAction(t);
    t->gotoFrameAndPlay(0, false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("nobody"), std::string::npos) << err;
    // The track listed after the skipped one still works and has applied its frame 0 value.
    EXPECT_EQ(title->getOpacity(), 10);
}

TEST_F(TimelineTest, WrongTimelineFieldsAnswerNull) {
    // Each fragment has a single fault, so the message can come from no other check. The expected
    // text is only a part of the full message, often the path to the field, with list positions
    // counted from 0. The last case repeats frame 5: equal frames are refused too, not just
    // falling ones.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"("soon")", "timeline: expected an object"},
        {R"({"duration": -1})", "timeline.duration"},
        {R"({"duration": 1.5})", "timeline.duration: expected a whole number"},
        {R"({"loop": 1})", "timeline.loop: expected true or false"},
        {R"({"tracks": {}})", "timeline.tracks: expected a list"},
        {R"({"tracks": [3]})", "timeline.tracks[0]: expected an object"},
        {R"({"tracks": [{"property": "scale", "keys": [{"frame": 0, "value": 1}]}]})", "missing \"node\""},
        {R"({"tracks": [{"node": "a", "property": "skew", "keys": [{"frame": 0, "value": 1}]}]})",
         "unknown property \"skew\""},
        {R"({"tracks": [{"node": "a", "property": "scale", "keys": []}]})", "keys: expected a list of at least one"},
        {R"({"tracks": [{"node": "a", "property": "scale", "keys": [{"value": 1}]}]})", "keys[0]: missing \"frame\""},
        {R"({"tracks": [{"node": "a", "property": "scale", "keys": [{"frame": -2, "value": 1}]}]})", "keys[0].frame"},
        {R"({"tracks": [{"node": "a", "property": "scale", "keys": [{"frame": 0}]}]})", "missing \"value\""},
        {R"({"tracks": [{"node": "a", "property": "position", "keys": [{"frame": 0, "value": 3}]}]})",
         "keys[0].value: expected [x, y]"},
        {R"({"tracks": [{"node": "a", "property": "visible", "keys": [{"frame": 0, "value": 1}]}]})",
         "value: expected true or false"},
        {R"({"tracks": [{"node": "a", "property": "opacity", "keys": [{"frame": 0, "value": 400}]}]})",
         "value: expected a number from 0 to 255"},
        {R"({"tracks": [{"node": "a", "property": "rotation", "keys": [{"frame": 5, "value": 1},
            {"frame": 5, "value": 2}]}]})", "keys[1].frame: keys must be in increasing frame order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string log;
        EXPECT_FALSE(badTimeline(c.json, log));
        // The message has to name the file as well as the field.
        EXPECT_NE(log.find("node/Bad.csb"), std::string::npos) << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
}

}  // namespace
