// The last two levels in the real program: level 69 won for the first time
// (with the rating tip a fresh installation shows there, rated this time),
// its "nextBtn" to the intro of level 70, level 70 won to the ending instead
// of a result screen, and the ending's button back to the level selection,
// which now opens on the last page, and its arrow to the page before.
#include "FlowKit.h"

namespace {

using namespace flows;

class EndingFlowTest : public FlowTest {};

TEST_F(EndingFlowTest, LevelSixtyNineNextLevelSeventyEndingSelection) {
    writeLevel(69, walkToGoalLevel());
    writeLevel(70, walkToGoalLevel());
    Script s;
    s.keyDown("right").wait(kWalkToResult).keyUp("right").wait(kResultSettles);
    const long tipUp = s.now();
    s.tap(button("RateNode.csb", "confirmBtn"), "TipLayer", "the tip's Rate").wait(10);
    const long nextTap = s.now();
    s.tap(button("StageNode.csb", "nextBtn"), "StageScene", "the result's next").wait(kIntroToPlay);
    const long level70 = s.now();
    // The ending comes with a fade once "Reach Gate" has played out.
    s.keyDown("right").wait(kWalkToResult).keyUp("right").wait(kAfterFade);
    const long ending = s.now();
    s.tap(button("ConNode.csb", "levelsBtn"), "ConScene", "the ending's levels").wait(kAfterFade);
    const long selection = s.now();
    // Level 70 is unlocked and its page is the one shown.
    s.tap(levelItemPoint(70), "LevelSelectScene", "level 70").wait(kIntroToPlay);
    RunResult r = run(s, {"--start", "play:69"}, s.now());
    ASSERT_EQ(r.code, 0) << r.err;
    const Trace& t = r.trace;
    ASSERT_EQ(t.frames.size(), size_t(s.now()));

    EXPECT_EQ(t.screens(),
              (std::vector<std::string>{"GameScene", "GameScene+StageScene+TipLayer", "GameScene+StageScene",
                                        "PreScene", "GameScene", "ConScene", "LevelSelectScene", "PreScene",
                                        "GameScene"}));
    EXPECT_EQ(t.events("scene:"),
              (std::vector<std::string>{"scene:PreScene", "scene:GameScene", "scene:ConScene",
                                        "scene:LevelSelectScene", "scene:PreScene", "scene:GameScene"}));

    // Level 69: first completed, the tip rated: the store address opened and three lives given.
    const long first = t.firstShowing("StageScene");
    ASSERT_GT(first, 0);
    ASSERT_LT(first, tipUp);
    EXPECT_TRUE(t.at(first)->has("event:Level|First Completed|69"));
    EXPECT_TRUE(t.at(first)->has("store:review_tip_showed=1"));
    const std::vector<std::string> rated = t.events("event:RateTip", tipUp, nextTap);
    ASSERT_EQ(rated.size(), 1u);
    EXPECT_EQ(rated[0].rfind("event:RateTip|rate|market://details?id=", 0), 0u) << rated[0];
    const std::vector<std::string> opened = t.events("url:", tipUp, nextTap);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ("url:" + rated[0].substr(std::string("event:RateTip|rate|").size()), opened[0]);
    EXPECT_EQ(t.events("store:blood_num=", tipUp, nextTap), (std::vector<std::string>{"store:blood_num=3"}));
    EXPECT_EQ(t.at(nextTap)->lives, 3);

    // "nextBtn": the intro of level 70, then level 70.
    EXPECT_EQ(t.events("scene:", nextTap, nextTap + 2), (std::vector<std::string>{"scene:PreScene"}));
    EXPECT_EQ(t.at(level70)->level, 70);
    EXPECT_EQ(t.at(level70)->scene, "GameScene");

    // Level 70 won: the ending, its fanfare, no result screen and no ad.
    const long con = t.firstShowing("ConScene");
    ASSERT_GT(con, level70);
    EXPECT_LT(con, ending);
    EXPECT_TRUE(t.at(con)->has("scene:ConScene"));
    EXPECT_TRUE(t.at(con)->has("screen:ConScene"));
    EXPECT_TRUE(t.at(con)->has("sound:Game Win"));
    EXPECT_GT(t.firstWith("sound:Reach Gate", level70), 0);
    EXPECT_LT(t.firstWith("sound:Reach Gate", level70), con);
    EXPECT_EQ(t.firstShowing("StageScene", level70), 0);
    EXPECT_EQ(t.events("ad:", level70), std::vector<std::string>{});
    EXPECT_EQ(t.events("event:Level|", level70), std::vector<std::string>{});

    // What the two wins stored: the reached level (at most 70) and both gems.
    EXPECT_EQ(t.events("store:reach_level_num=", 2),
              (std::vector<std::string>{"store:reach_level_num=70", "store:reach_level_num=70"}));
    EXPECT_EQ(t.events("store:gem_of_level_"),
              (std::vector<std::string>{"store:gem_of_level_69_and_gem_id_1=1",
                                        "store:gem_of_level_70_and_gem_id_1=1"}));

    // The ending's button leads to the selection, and from there level 70 plays again.
    EXPECT_TRUE(t.at(ending + 1)->has("scene:LevelSelectScene"));
    EXPECT_TRUE(t.at(selection + 1)->has("scene:PreScene"));
    EXPECT_EQ(t.frames.back().level, 70);
    EXPECT_EQ(t.frames.back().scene, "GameScene");

    // The next run starts on the selection's last page; its previous arrow
    // turns to the page before, whose level 55 is open to play.
    writeLevel(55, walkToGoalLevel());
    Script pages;
    pages.wait(10).tap(selectionPreviousArrowPoint(), "LevelSelectScene", "the previous page").wait(40);
    const long chosen = pages.now();
    pages.tap(levelItemPoint(55), "LevelSelectScene", "level 55").wait(kIntroToPlay);
    RunResult again = run(pages, {"--start", "select"}, pages.now());
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.trace.screens(), (std::vector<std::string>{"LevelSelectScene", "PreScene", "GameScene"}));
    EXPECT_TRUE(again.trace.at(chosen + 1)->has("scene:PreScene"));
    EXPECT_EQ(again.trace.frames.back().level, 55);
}

}  // namespace
