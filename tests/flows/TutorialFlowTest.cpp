// The tutorial in the real program, over several runs of one installation:
// only on level 1, back each time level 1 starts until it has been gone
// through, and never again after that.
#include "FlowKit.h"

namespace {

using namespace flows;

class TutorialFlowTest : public FlowTest {
protected:
    static bool stored(const std::vector<std::string>& store, const std::string& line) {
        return std::find(store.begin(), store.end(), line) != store.end();
    }
};

TEST_F(TutorialFlowTest, OnLevelOneOnlyUntilItIsCompleted) {
    writeLevel(1, walkToGoalLevel());
    writeLevel(2, walkToGoalLevel());

    // Level 2 on a fresh installation: no tutorial.
    Script two;
    two.keyDown("right").wait(30);
    RunResult r2 = run(two, {"--start", "play:2"}, two.now());
    ASSERT_EQ(r2.code, 0) << r2.err;
    EXPECT_EQ(r2.trace.screens(), std::vector<std::string>{"GameScene"});
    EXPECT_EQ(r2.trace.count("sound:Pause On"), 0);
    EXPECT_GT(r2.trace.frames.back().heroX, r2.trace.frames.front().heroX + 20) << "level 2 plays at once";

    // Level 1, left while the tutorial is up: it pauses the level and is not
    // stored as seen.
    Script left;
    left.wait(60);
    RunResult r1 = run(left, {"--start", "play:1"}, left.now());
    ASSERT_EQ(r1.code, 0) << r1.err;
    EXPECT_EQ(r1.trace.screens(), std::vector<std::string>{"GameScene+TutorialLayer"});
    EXPECT_TRUE(r1.trace.at(1)->has("sound:Pause On"));
    EXPECT_TRUE(r1.trace.frames.back().paused);
    EXPECT_EQ(r1.trace.events("store:tutorial_showed=", 2), std::vector<std::string>{});
    EXPECT_TRUE(stored(store(), "tutorial_showed=0"));

    // Level 1 again: the tutorial again. A trigger while a caption still
    // animates is ignored, so only the fourth of these six keys ends it.
    Script through;
    through.wait(2).press("right");      // during step 1's caption
    through.wait(26).press("right");     // step 2
    through.wait(53).press("space");     // step 3
    through.wait(8).press("space");      // during step 3's caption
    through.wait(43);
    const long ends = through.now();
    through.press("left").wait(10);
    const long playing = through.now();
    through.keyDown("right").wait(40);
    RunResult r3 = run(through, {"--start", "play:1"}, through.now());
    ASSERT_EQ(r3.code, 0) << r3.err;
    const Trace& t = r3.trace;
    EXPECT_EQ(t.screens(), (std::vector<std::string>{"GameScene+TutorialLayer", "GameScene"}));
    EXPECT_EQ(t.firstWith("store:tutorial_showed=1"), ends);
    EXPECT_TRUE(t.at(ends)->has("sound:Pause Off"));
    EXPECT_TRUE(t.at(ends - 1)->paused);
    EXPECT_FALSE(t.at(ends)->showing("TutorialLayer"));
    EXPECT_FALSE(t.frames.back().paused);
    EXPECT_GT(t.frames.back().heroX, t.at(playing)->heroX + 20) << "the level plays on after the tutorial";
    EXPECT_TRUE(stored(store(), "tutorial_showed=1"));

    // And level 1 from then on: no tutorial, no pause.
    Script after;
    after.keyDown("right").wait(30);
    RunResult r4 = run(after, {"--start", "play:1"}, after.now());
    ASSERT_EQ(r4.code, 0) << r4.err;
    EXPECT_EQ(r4.trace.screens(), std::vector<std::string>{"GameScene"});
    EXPECT_EQ(r4.trace.count("sound:Pause On"), 0);
    EXPECT_GT(r4.trace.frames.back().heroX, r4.trace.frames.front().heroX + 20);
}

TEST_F(TutorialFlowTest, LeavingLevelOneBeforeTheEndBringsItBack) {
    writeLevel(1, walkToGoalLevel());
    // The first run ends with the tutorial still up.
    Script first;
    first.wait(40);
    RunResult r = run(first, {"--start", "play:1"}, first.now());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.trace.frames.back().showing("TutorialLayer"));
    EXPECT_TRUE(stored(store(), "tutorial_showed=0"));
    // The next start of level 1 shows it from its start, pausing the level again.
    Script second;
    second.wait(40);
    r = run(second, {"--start", "play:1"}, second.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    EXPECT_TRUE(t.frames.back().showing("TutorialLayer"));
    EXPECT_EQ(t.count("sound:Pause On", 0), 1);
    EXPECT_TRUE(t.frames.back().paused);
    EXPECT_EQ(t.events("store:tutorial_showed=", 0), std::vector<std::string>{});
}

// A move key held down when play goes on steers at once, as held: Right
// pressed as the tutorial's last step and kept down walks the hero on, and so
// does Right kept down through the pause menu.
TEST_F(TutorialFlowTest, AMoveKeyHeldWhenPlayGoesOnWalksTheHero) {
    std::vector<std::string> level = walkToGoalLevel();
    level[10] = "..@........................F..";   // a long way to the goal
    writeLevel(1, level);
    Script s;
    s.wait(28).press("right");   // step 2
    s.wait(53).press("space");   // step 3
    s.wait(51);
    const long ends = s.now();
    s.keyDown("right");   // the end, and Right stays down
    s.wait(40);
    const long walked = s.now();
    s.press("escape");   // the pause menu, Right still down
    const long paused = s.now() + 10;
    s.wait(30);
    s.press("escape").wait(40);   // back to play
    const long resumed = s.now();
    RunResult r = run(s, {"--start", "play:1"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    ASSERT_EQ(t.firstWith("store:tutorial_showed=1"), ends);
    EXPECT_GT(t.at(walked)->heroX, t.at(ends)->heroX + 60) << "Right held as the last step walks the hero on";
    EXPECT_TRUE(t.at(paused)->showing("PauseLayer"));
    EXPECT_FALSE(t.at(resumed)->showing("PauseLayer"));
    EXPECT_GT(t.at(resumed)->heroX, t.at(paused)->heroX + 60) << "Right held through the pause menu";
}

// A jump key held so does not jump: a jump wants a press of its own.
TEST_F(TutorialFlowTest, AJumpKeyHeldAsTheLastStepDoesNotJump) {
    writeLevel(1, walkToGoalLevel());
    Script s;
    s.wait(28).press("right");
    s.wait(53).press("space");
    s.wait(51);
    const long ends = s.now();
    s.keyDown("space");   // the end, and Space stays down
    s.wait(40);
    RunResult r = run(s, {"--start", "play:1"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    ASSERT_EQ(t.firstWith("store:tutorial_showed=1"), ends);
    for (long f = ends; f <= s.now(); ++f) EXPECT_EQ(t.at(f)->heroY, t.at(ends)->heroY) << "frame " << f;
}

// The level stands still while the tutorial is up: the HUD's pause picture
// under it opens no pause menu, whose resume would start the level beneath.
TEST_F(TutorialFlowTest, APauseDuringTheTutorialKeepsTheLevelStill) {
    writeLevel(1, walkToGoalLevel());
    Script s;
    s.wait(20).tap(hudPausePoint(res()), "TutorialLayer", "the HUD's pause under the tutorial").wait(10);
    const long tapped = s.now();
    s.keyDown("right").wait(40);
    RunResult r = run(s, {"--start", "play:1"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    ASSERT_EQ(t.frames.size(), size_t(s.now()));
    EXPECT_FALSE(t.frames.back().showing("PauseLayer"));
    EXPECT_TRUE(t.frames.back().showing("TutorialLayer"));
    EXPECT_TRUE(t.frames.back().paused);
    EXPECT_EQ(t.frames.back().heroX, t.at(tapped)->heroX);
}

}  // namespace
