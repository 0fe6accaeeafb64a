// From the launch to the play and back, in the real program on a fresh
// installation: the title's start button, the level selection, the intro,
// level 1 with its tutorial, then the HUD's pause picture and the pause
// overlay's resume, retry and levels; the selection's return button and the
// title's back key.
#include "FlowKit.h"

namespace {

using namespace flows;

class TitleToPlayFlowTest : public FlowTest {
protected:
    Point start() const { return button("BeginNode.csb", "startBtn"); }
    Point resume() const { return button("PauseNode.csb", "resumeBtn"); }
    Point retry() const { return button("PauseNode.csb", "retryBtn"); }
    Point levels() const { return button("PauseNode.csb", "levelsBtn"); }
    Point pause() const { return hudPausePoint(res()); }
};

TEST_F(TitleToPlayFlowTest, TitleSelectionIntroPlayPauseResumeRetryLevels) {
    writeLevel(1, walkToGoalLevel());
    Script s;
    s.wait(10).tap(start(), "BeginScene", "the title's start").wait(kAfterFade);
    s.tap(levelItemPoint(1), "LevelSelectScene", "level 1").wait(kIntroToPlay);
    // The tutorial: step 1 came by itself; a control key starts each of the
    // other two steps and a third ends it, each after its caption has settled.
    s.wait(20);
    const long tutorialKeys = s.now();
    s.press("right").wait(50).press("space").wait(50).press("left").wait(20);
    const long played = s.now();
    s.wait(60).tap(pause(), "GameScene", "the HUD's pause").wait(90);
    const long resumed = s.now();
    s.tap(resume(), "PauseLayer", "the pause's resume").wait(30);
    s.tap(pause(), "GameScene", "the HUD's pause").wait(20);
    const long retried = s.now();
    s.tap(retry(), "PauseLayer", "the pause's retry").wait(kIntroToPlay);
    const long replayed = s.now();
    s.wait(20).tap(pause(), "GameScene", "the HUD's pause").wait(20);
    const long left = s.now();
    s.tap(levels(), "PauseLayer", "the pause's levels").wait(kAfterFade);
    RunResult r = run(s, {}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    ASSERT_EQ(t.frames.size(), size_t(s.now()));

    EXPECT_EQ(t.screens(),
              (std::vector<std::string>{"BeginScene", "LevelSelectScene", "PreScene", "GameScene+TutorialLayer",
                                        "GameScene", "GameScene+PauseLayer", "GameScene", "GameScene+PauseLayer",
                                        "PreScene", "GameScene", "GameScene+PauseLayer", "LevelSelectScene"}));
    EXPECT_EQ(t.events("scene:"),
              (std::vector<std::string>{"scene:LevelSelectScene", "scene:PreScene", "scene:GameScene",
                                        "scene:PreScene", "scene:GameScene", "scene:LevelSelectScene"}));
    // The launch runs the title with its track; each intro stops the music and
    // the level starts its own.
    EXPECT_TRUE(t.at(1)->has("screen:BeginScene"));
    EXPECT_TRUE(t.at(1)->has("music:music_1"));
    const long intro = t.firstShowing("PreScene");
    ASSERT_GT(intro, 0);
    EXPECT_TRUE(t.at(intro)->has("music:stop"));
    const long play = t.firstWith("screen:GameScene-level-1", intro);
    ASSERT_GT(play, 0);
    EXPECT_NEAR(double(play - intro), double(kIntroFrames), 2.0) << "the intro lasts 2 s";
    EXPECT_EQ(t.at(play)->level, 1);

    // The tutorial holds the level paused from the end of the fade to its third trigger.
    const long tutorialShown = t.firstWith("sound:Pause On", play);
    ASSERT_GT(tutorialShown, 0);
    EXPECT_NEAR(double(tutorialShown - play), double(kFadeFrames), 2.0);
    EXPECT_LT(tutorialShown, tutorialKeys);
    EXPECT_TRUE(t.at(tutorialShown)->paused);
    const long tutorialOver = t.firstWith("store:tutorial_showed=1");
    ASSERT_GT(tutorialOver, tutorialKeys);
    EXPECT_LT(tutorialOver, played);
    EXPECT_TRUE(t.at(tutorialOver)->has("sound:Pause Off"));
    EXPECT_TRUE(t.at(tutorialOver)->has("music:music_1"));
    EXPECT_FALSE(t.at(tutorialOver)->paused);
    EXPECT_FALSE(t.at(tutorialOver)->showing("TutorialLayer"));

    // Pause, then resume: "Pause On", the music stopped, the clock held; "Pause
    // Off", the level's track from its start, and the clock going on.
    const long paused = t.firstShowing("PauseLayer", played);
    ASSERT_GT(paused, 0);
    EXPECT_TRUE(t.at(paused)->has("sound:Pause On"));
    EXPECT_TRUE(t.at(paused)->has("music:stop"));
    EXPECT_TRUE(t.at(paused)->has("screen:PauseLayer"));
    EXPECT_TRUE(t.at(resumed - 1)->paused);
    EXPECT_EQ(t.at(resumed - 1)->time, t.at(paused)->time) << "the clock stands while paused";
    const long back = t.firstWith("sound:Pause Off", resumed);
    ASSERT_GT(back, 0);
    EXPECT_FALSE(t.at(back)->paused);
    EXPECT_FALSE(t.at(back)->showing("PauseLayer"));
    EXPECT_TRUE(t.at(back)->has("music:music_1"));
    EXPECT_EQ(t.at(back)->time, t.at(paused)->time);
    EXPECT_GT(t.at(back)->heroX, 0.0f);

    // Retry: the intro of level 1 again, then level 1 without the finished tutorial.
    const long again = t.firstShowing("PreScene", retried);
    ASSERT_GT(again, 0);
    EXPECT_EQ(t.events("scene:", retried, replayed), (std::vector<std::string>{"scene:PreScene", "scene:GameScene"}));
    EXPECT_EQ(t.at(replayed)->level, 1);
    EXPECT_FALSE(t.at(replayed)->paused);
    EXPECT_EQ(t.at(replayed)->time, 170) << "a new attempt has a new clock";
    EXPECT_EQ(t.count("store:tutorial_showed=1"), 1);
    EXPECT_EQ(t.firstShowing("TutorialLayer", again), 0);
    EXPECT_EQ(t.at(replayed)->lives, t.at(retried)->lives) << "the retry keeps the lives";

    // Levels: the selection over the demo level.
    EXPECT_EQ(t.events("scene:", left), (std::vector<std::string>{"scene:LevelSelectScene"}));
    EXPECT_TRUE(t.at(left + 1)->has("screen:LevelSelectScene"));
    EXPECT_EQ(t.frames.back().scene, "LevelSelectScene");
}

TEST_F(TitleToPlayFlowTest, TheSelectionReturnsToTheTitleAndTheBackKeyEndsTheGame) {
    Script s;
    s.wait(5).tap(start(), "BeginScene", "the title's start").wait(kAfterFade);
    // Level 2 is locked on a fresh installation: a tap on it does nothing.
    const long locked = s.now();
    s.tap(levelItemPoint(2), "LevelSelectScene", "the locked level 2").wait(10);
    // The back key goes back from the selection, as its return button.
    const long backed = s.now();
    s.press("escape").wait(kAfterFade);
    s.tap(start(), "BeginScene", "the title's start").wait(kAfterFade);
    const long returned = s.now();
    s.tap(selectionReturnPoint(), "LevelSelectScene", "the selection's return").wait(kAfterFade);
    const long title = s.now();
    // On the title it asks first; Enter on the focused "Yes" ends the program.
    s.press("escape").wait(10).press("enter");
    const int ended = s.now();
    RunResult r = run(s, {}, ended + 100);
    EXPECT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    // The frame in which the back key ends the program shows no scene any more.
    EXPECT_EQ(t.screens(), (std::vector<std::string>{"BeginScene", "LevelSelectScene", "BeginScene",
                                                     "LevelSelectScene", "BeginScene", "BeginScene+TipLayer", ""}));
    EXPECT_EQ(t.events("scene:", locked, locked + 9), std::vector<std::string>{}) << "a locked level opens nothing";
    EXPECT_EQ(t.events("sound:", locked, locked + 9), std::vector<std::string>{}) << "nor plays a sound";
    EXPECT_TRUE(t.at(backed)->has("scene:BeginScene"));
    ASSERT_GE(long(t.frames.size()), title);
    EXPECT_TRUE(t.at(returned + 1)->has("sound:Button"));
    EXPECT_TRUE(t.at(returned + 1)->has("scene:BeginScene"));
    EXPECT_TRUE(t.at(returned + 1)->has("screen:BeginScene"));
    EXPECT_EQ(t.count("music:music_1"), 1) << "coming back to the title does not restart its track";
    EXPECT_LE(long(t.frames.size()), ended) << "the run went on after the answer";
}

}  // namespace
