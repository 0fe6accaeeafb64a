// The result screens in the real program: a won level, first completed and
// then completed, with the progress it writes; a death without a reward video
// to the failed screen and the retry; the rating tip on a first completion
// of level 3 or later, once per installation, and the interstitial request
// on every other result screen.
#include "FlowKit.h"

namespace {

using namespace flows;

class ResultFlowTest : public FlowTest {
protected:
    Point retry() const { return button("StageNode.csb", "retryBtn"); }
    Point levels() const { return button("StageNode.csb", "levelsBtn"); }
    Point next() const { return button("StageNode.csb", "nextBtn"); }
    Point tipClose() const { return button("RateNode.csb", "closeBtn"); }

    // Walk right to the goal and wait for the result screen to settle.
    static void walkToResult(Script& s) {
        s.keyDown("right").wait(kWalkToResult).keyUp("right").wait(kResultSettles);
    }
};

TEST_F(ResultFlowTest, AWonLevelIsFirstCompletedThenCompleted) {
    writeLevel(2, walkToGoalLevel());
    Script s;
    walkToResult(s);
    const long firstResult = s.now();
    s.tap(retry(), "StageScene", "the result's retry").wait(kIntroToPlay);
    const long secondPlay = s.now();
    walkToResult(s);
    s.tap(levels(), "StageScene", "the result's levels").wait(kAfterFade);
    RunResult r = run(s, {"--start", "play:2"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    ASSERT_EQ(t.frames.size(), size_t(s.now()));

    EXPECT_EQ(t.screens(), (std::vector<std::string>{"GameScene", "GameScene+StageScene", "PreScene", "GameScene",
                                                      "GameScene+StageScene", "LevelSelectScene"}));
    // A fresh installation has no tutorial on level 2, and no overlay came before the goal.
    const long firstStage = t.firstShowing("StageScene");
    ASSERT_GT(firstStage, 0);
    ASSERT_LT(firstStage, firstResult);
    const long gate = t.firstWith("sound:Reach Gate");
    ASSERT_GT(gate, 0);
    EXPECT_LT(gate, firstStage);
    EXPECT_TRUE(t.at(gate - 1)->gems[0]) << "the gem on the way was picked up";
    EXPECT_FALSE(t.at(gate - 1)->paused);

    // The first win: the level opens the next one, the gem is kept, the
    // first-completed screen comes with its sound, report and interstitial.
    const long secondStage = t.firstShowing("StageScene", secondPlay);
    ASSERT_GT(secondStage, 0);
    EXPECT_EQ(t.events("store:reach_level_num=", 2), (std::vector<std::string>{"store:reach_level_num=3"}));
    EXPECT_LT(t.firstWith("store:reach_level_num=3"), firstStage);
    EXPECT_EQ(t.events("store:gem_of_level_"),
              (std::vector<std::string>{"store:gem_of_level_2_and_gem_id_1=1"}))
        << "the one gem, written once: the second win finds it stored";
    const Frame& first = *t.at(firstStage);
    for (const char* e : {"screen:StageScene-0", "sound:Level Complete", "event:Level|First Completed|2",
                          "ad:isInterstitialAvailable:level_complete", "ad:cacheInterstitial:level_complete"})
        EXPECT_TRUE(first.has(e)) << e;
    EXPECT_TRUE(first.paused);
    EXPECT_EQ(t.count("sound:Pause On"), 0) << "a result screen pauses silently";

    // The retry: the intro of the same level, then the level again, its gem
    // found in this run not put back.
    const long intro = t.firstShowing("PreScene", firstResult);
    ASSERT_GT(intro, 0);
    EXPECT_EQ(t.at(intro)->level, 2);
    EXPECT_TRUE(t.at(intro)->has("scene:PreScene"));
    EXPECT_EQ(t.at(secondPlay)->level, 2);
    EXPECT_TRUE(t.at(secondPlay)->gems[0]);

    // The second win: completed, nothing more unlocked, and its interstitial.
    const Frame& second = *t.at(secondStage);
    for (const char* e : {"screen:StageScene-1", "sound:Level Complete", "event:Level|Completed|2",
                          "ad:isInterstitialAvailable:level_complete"})
        EXPECT_TRUE(second.has(e)) << e;
    EXPECT_EQ(t.events("store:reach_level_num=", secondPlay), std::vector<std::string>{});
    EXPECT_EQ(t.events("store:review_tip_showed="), (std::vector<std::string>{"store:review_tip_showed=0"}))
        << "only the first-run value: levels 1 and 2 never ask for a rating";
    EXPECT_EQ(t.firstShowing("TipLayer"), 0);
    EXPECT_EQ(t.events("scene:", secondStage), (std::vector<std::string>{"scene:LevelSelectScene"}));

    // The store keeps what the flow wrote.
    const std::vector<std::string> kept = store();
    for (const char* line : {"reach_level_num=3", "gem_of_level_2_and_gem_id_1=1", "review_tip_showed=0"})
        EXPECT_NE(std::find(kept.begin(), kept.end(), line), kept.end()) << line;
}

TEST_F(ResultFlowTest, ADeathWithoutVideoShowsTheFailedScreenAndRetries) {
    writeLevel(4, pitLevel());
    Script s;
    walkToResult(s);
    const long failedUp = s.now();
    // "nextBtn" is disabled on a failed screen: a tap on it leads nowhere;
    // nor does the HUD's pause picture beneath the screen see a tap.
    s.tap(next(), "StageScene", "the disabled next").wait(30);
    s.tap(hudPausePoint(res()), "StageScene", "the HUD's pause under the result").wait(30);
    const long retryTap = s.now();
    s.tap(retry(), "StageScene", "the result's retry").wait(kIntroToPlay + 10);
    RunResult r = run(s, {"--start", "play:4"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    ASSERT_EQ(t.frames.size(), size_t(s.now()));

    EXPECT_EQ(t.screens(),
              (std::vector<std::string>{"GameScene", "GameScene+StageScene", "PreScene", "GameScene"}));
    const long dies = t.firstWith("sound:Player Dies");
    ASSERT_GT(dies, 0);
    EXPECT_LT(t.at(dies)->heroY, 0.0f) << "the hero fell into the pit";
    EXPECT_TRUE(t.at(dies)->dying);
    EXPECT_EQ(t.count("sound:Reach Gate"), 0);

    // Half a second later the death asks the ads kit for a video; the desktop
    // kit has none before its services start (the run began in play), so the
    // failed screen comes and never the revive overlay.
    const long asked = t.firstWith("ad:getRewardedVideoStatus:video=0");
    ASSERT_GT(asked, dies);
    EXPECT_NEAR(double(asked - dies), 30.0, 2.0);
    const long failed = t.firstShowing("StageScene");
    EXPECT_EQ(failed, asked);
    EXPECT_LT(failed, failedUp);
    EXPECT_EQ(t.firstShowing("ReviveLayer"), 0);
    for (const char* e : {"screen:StageScene-3", "event:Level|Failed|4", "ad:isInterstitialAvailable:level_complete"})
        EXPECT_TRUE(t.at(failed)->has(e)) << e;
    EXPECT_EQ(t.count("sound:Level Complete"), 0);
    EXPECT_EQ(t.events("store:reach_level_num=", 2), std::vector<std::string>{}) << "a death unlocks nothing";
    EXPECT_EQ(t.events("store:blood_num=", dies, dies), (std::vector<std::string>{"store:blood_num=2"}))
        << "dying refills the lives";

    // The disabled next did nothing; the retry opened the intro of level 4, then level 4.
    EXPECT_EQ(t.events("scene:", failed, retryTap - 1), std::vector<std::string>{});
    EXPECT_EQ(t.events("sound:", failed + 1, retryTap - 1), std::vector<std::string>{});
    EXPECT_EQ(t.firstShowing("PauseLayer"), 0);
    EXPECT_EQ(t.events("scene:", retryTap), (std::vector<std::string>{"scene:PreScene", "scene:GameScene"}));
    const Frame& again = t.frames.back();
    EXPECT_EQ(again.level, 4);
    EXPECT_FALSE(again.dying);
    EXPECT_FALSE(again.paused);
    EXPECT_EQ(again.lives, 2);
    EXPECT_LT(again.heroX, 200.0f) << "back at the start";
}

// A player who presses pause while the gate sound plays gets no pause menu
// (it could only lead back to a level that is over): the result comes, and
// its retry opens the intro with nothing over it. Keys behind the result
// screen do not reach the level: fire shoots nothing.
TEST_F(ResultFlowTest, PauseAfterTheGoalIsNotOfferedAndKeysBehindTheResultDoNothing) {
    writeLevel(2, walkToGoalLevel());
    Script s;
    s.keyDown("right").wait(100).keyUp("right");   // at the goal after about 85 frames
    s.press("escape").press("pause").wait(kWalkToResult - 100 + kResultSettles);
    const long resultUp = s.now();
    s.press("k").press("shift").wait(10);
    const long retryTap = s.now();
    s.tap(retry(), "StageScene", "the result's retry").wait(kIntroToPlay + 10);
    RunResult r = run(s, {"--start", "play:2"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;

    EXPECT_EQ(t.screens(), (std::vector<std::string>{"GameScene", "GameScene+StageScene", "PreScene", "GameScene"}));
    const long gate = t.firstWith("sound:Reach Gate");
    ASSERT_GT(gate, 0);
    ASSERT_LT(gate, 102) << "the pause key came after the goal";
    EXPECT_EQ(t.firstShowing("PauseLayer"), 0);
    EXPECT_EQ(t.count("sound:Pause On"), 0);
    EXPECT_EQ(t.events("music:music_", gate, retryTap), std::vector<std::string>{})
        << "no level music under the result";
    EXPECT_TRUE(t.at(resultUp)->paused);
    EXPECT_TRUE(t.at(retryTap)->paused);
    EXPECT_EQ(t.at(retryTap)->bullets, t.at(resultUp)->bullets);
    EXPECT_EQ(t.count("sound:Fireball"), 0);
}

TEST_F(ResultFlowTest, TheRatingTipComesOnceOnAFirstCompletionFromLevelThree) {
    writeLevel(3, walkToGoalLevel());
    writeLevel(4, walkToGoalLevel());
    writeLevel(5, walkToGoalLevel());
    Script s;
    walkToResult(s);
    const long tipUp = s.now();
    // The tip is modal: the result's next beside it takes no tap.
    s.tap(next(), "TipLayer", "the result's next, under the tip").wait(10);
    const long closed = s.now();
    s.tap(tipClose(), "TipLayer", "the tip's close").wait(10);
    s.tap(next(), "StageScene", "the result's next").wait(kIntroToPlay);
    const long level4 = s.now();
    walkToResult(s);
    RunResult r = run(s, {"--start", "play:3"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    ASSERT_EQ(t.frames.size(), size_t(s.now()));

    EXPECT_EQ(t.screens(),
              (std::vector<std::string>{"GameScene", "GameScene+StageScene+TipLayer", "GameScene+StageScene",
                                        "PreScene", "GameScene", "GameScene+StageScene"}));
    // Level 3, first completed: the tip, its persisted flag, its report, and no interstitial.
    const long tip = t.firstShowing("TipLayer");
    ASSERT_GT(tip, 0);
    ASSERT_LT(tip, tipUp);
    const Frame& shown = *t.at(tip);
    for (const char* e : {"screen:StageScene-0", "event:Level|First Completed|3", "store:review_tip_showed=1",
                          "event:ReviewTip|show|", "screen:TipLayer"})
        EXPECT_TRUE(shown.has(e)) << e;
    EXPECT_EQ(t.events("ad:", 1, level4 - 1), std::vector<std::string>{}) << "the tip takes the ad's place";
    EXPECT_EQ(t.events("event:RateTip", 1, level4 - 1), (std::vector<std::string>{"event:RateTip|close|"}));
    EXPECT_EQ(t.events("url:"), std::vector<std::string>{});
    EXPECT_EQ(t.events("", tipUp, closed), std::vector<std::string>{}) << "nothing under the tip heard the tap";
    EXPECT_EQ(t.events("", closed + 1, closed + 1),
              (std::vector<std::string>{"sound:Button", "event:RateTip|close|"}));

    // Level 4, first completed after it: the interstitial, no tip.
    const long fourth = t.firstShowing("StageScene", level4);
    ASSERT_GT(fourth, 0);
    EXPECT_EQ(t.at(fourth)->level, 4);
    EXPECT_TRUE(t.at(fourth)->has("event:Level|First Completed|4"));
    EXPECT_EQ(t.events("ad:", level4),
              (std::vector<std::string>{"ad:isInterstitialAvailable:level_complete",
                                        "ad:cacheInterstitial:level_complete"}));
    EXPECT_EQ(t.count("event:ReviewTip|show|"), 1);
    EXPECT_EQ(t.events("store:reach_level_num="),
              (std::vector<std::string>{"store:reach_level_num=1", "store:reach_level_num=4",
                                        "store:reach_level_num=5"}));

    // Once per installation: the next run's first completion of level 5 asks for an ad.
    Script again;
    walkToResult(again);
    RunResult later = run(again, {"--start", "play:5"}, again.now());
    ASSERT_EQ(later.code, 0) << later.err;
    const long fifth = later.trace.firstShowing("StageScene");
    ASSERT_GT(fifth, 0);
    EXPECT_TRUE(later.trace.at(fifth)->has("event:Level|First Completed|5"));
    EXPECT_TRUE(later.trace.at(fifth)->has("ad:isInterstitialAvailable:level_complete"));
    EXPECT_EQ(later.trace.firstShowing("TipLayer"), 0);
    EXPECT_EQ(later.trace.events("store:review_tip_showed="), std::vector<std::string>{})
        << "the flag was stored by the earlier run";
}

}  // namespace
