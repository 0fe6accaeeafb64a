// The ads kit in the real program, reached as a player reaches it: the
// title's start sets up the services, so a video is ready by the time the
// hero dies and an interstitial by the first result screen. The desktop kit's
// cards run on the game clock, so every frame of these runs is known ahead.
#include "FlowKit.h"

namespace {

using namespace flows;

constexpr int kVideoFrames = 5 * 60;

class AdsFlowTest : public FlowTest {
protected:
    Point start() const { return button("BeginNode.csb", "startBtn"); }
    Point watchVideo() const { return button("ReviveNode.csb", "videoMiddleBtn"); }
    // The card's close mark hangs in the visible area's top-right corner.
    static Point cardClose() { return {kDesignWidth - 25, kDesignHeight - 25}; }

    // Title, selection, level 1 and its three tutorial steps; then play is live.
    static void toLevelOne(Script& s, Point start) {
        s.wait(10).tap(start, "BeginScene", "the title's start").wait(kAfterFade);
        s.tap(levelItemPoint(1), "LevelSelectScene", "level 1").wait(kIntroToPlay + 20);
        s.press("right").wait(50).press("space").wait(50).press("left").wait(20);
    }
};

TEST_F(AdsFlowTest, ADeathWithAVideoReadyOffersTheReviveAndTheWatchedVideoRevives) {
    writeLevel(1, pitLevel());
    Script s;
    toLevelOne(s, start());
    s.keyDown("right").wait(60).keyUp("right");
    // Into the pit; half a second later the revive offer.
    s.wait(60);
    const long offered = s.now();
    s.tap(watchVideo(), "ReviveLayer", "the revive's video").wait(kVideoFrames + 30);
    RunResult r = run(s, {}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;

    EXPECT_EQ(t.screens(), (std::vector<std::string>{"BeginScene", "LevelSelectScene", "PreScene",
                                                      "GameScene+TutorialLayer", "GameScene", "GameScene+ReviveLayer",
                                                      "GameScene+ReviveLayer+AdCard", "GameScene"}));
    const long dies = t.firstWith("sound:Player Dies");
    ASSERT_GT(dies, 0);
    ASSERT_LT(dies, offered);
    EXPECT_TRUE(t.at(t.firstShowing("ReviveLayer"))->has("ad:getRewardedVideoStatus:video=3"));
    EXPECT_EQ(t.firstShowing("StageScene"), 0) << "no failed screen";

    const long card = t.firstShowing("AdCard");
    ASSERT_GT(card, offered);
    EXPECT_TRUE(t.at(card)->has("ad:showRewardedVideo:video"));
    EXPECT_TRUE(t.at(card)->has("ad:onAdColonyStarted:video"));
    const long finished = t.firstWith("ad:onAdColonyFinished:video");
    EXPECT_NEAR(double(finished - card), double(kVideoFrames), 2.0);
    const Frame& after = *t.at(finished);
    EXPECT_EQ(after.screen(), "GameScene");
    EXPECT_FALSE(after.dying);
    EXPECT_FALSE(after.paused);
    EXPECT_GT(after.heroY, 0.0f) << "back at a safe spot, out of the pit";
    EXPECT_TRUE(after.has("sound:Pause Off"));
    EXPECT_FALSE(t.frames.back().dying);
}

TEST_F(AdsFlowTest, WithoutVideosADeathGoesStraightToTheFailedScreen) {
    writeLevel(1, pitLevel());
    Script s;
    toLevelOne(s, start());
    s.keyDown("right").wait(60).keyUp("right").wait(60);
    RunResult r = run(s, {"--no-video"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    EXPECT_EQ(t.firstShowing("ReviveLayer"), 0);
    const long failed = t.firstShowing("StageScene");
    ASSERT_GT(failed, 0);
    EXPECT_TRUE(t.events("ad:getRewardedVideoStatus", 1, s.now()).empty()) << "the game's own switch: no provider is asked";
    EXPECT_TRUE(t.at(failed)->has("screen:StageScene-3"));
}

TEST_F(AdsFlowTest, TheResultScreenShowsTheInterstitialCardUntilItsCloseMark) {
    writeLevel(1, walkToGoalLevel());
    Script s;
    toLevelOne(s, start());
    s.keyDown("right").wait(kWalkToResult).keyUp("right").wait(kResultSettles);
    const long closing = s.now();
    s.tap(cardClose(), "AdCard", "the card's close mark").wait(20);
    RunResult r = run(s, {}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;

    const long result = t.firstShowing("StageScene");
    ASSERT_GT(result, 0);
    const Frame& shown = *t.at(result);
    EXPECT_EQ(shown.screen(), "GameScene+StageScene+AdCard");
    for (const char* e : {"ad:isInterstitialAvailable:level_complete", "ad:showInterstitial:level_complete",
                          "ad:adViewWillPresentScreen:level_complete"})
        EXPECT_TRUE(shown.has(e)) << e;
    EXPECT_EQ(t.frames.back().screen(), "GameScene+StageScene");
    const long dismissed = t.firstWith("ad:adViewDidDismissScreen:level_complete");
    EXPECT_GE(dismissed, closing);
    EXPECT_EQ(t.count("ad:cacheInterstitial:level_complete", dismissed), 1)
        << "a dismissed interstitial asks for exactly one more";
}

}  // namespace
