// The result screen: its four outcomes, its reports, the one-time rating tip
// or the full-screen ad request, and the veil that keeps touches from play.
#include "OverlayTestKit.h"
#include "app/StageScene.h"
#include "engine/LayerColor.h"
#include "engine/armature/Armature.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/TipLayer.h"

namespace overlaytest {
namespace {

// Each test sets the level, the gems and the lives, has the game data show one outcome, and reads
// the resulting screen's nodes together with the recorded sounds, notes and ad calls. Those
// records pile up until they are taken or cleared, so show() empties sounds and notes just before
// the screen is made, and what is read afterwards belongs to that screen. The ad calls are cleared
// by the tests that read them. Tests that loop over several outcomes remove each screen before
// showing the next one.
class StageSceneTest : public OverlayTest {
protected:
    StageScene* show(StageType type, int level) {
        data->setCurrentLevelNum(level);
        // Both records are emptied after the level is set and before the screen exists, so
        // anything that setting the level noted is not mistaken for the screen's own report.
        takeSounds();
        takeNotes();
        data->showStage(type);
        return dynamic_cast<StageScene*>(deathOverlay());
    }
    // Looks only at direct children and gives null when there is no tip, so the same call proves
    // both that a tip came and, after a tap, that it closed.
    static TipLayer* tipOf(StageScene* stage) {
        for (const auto& child : stage->getChildren())
            if (auto* tip = dynamic_cast<TipLayer*>(child.get())) return tip;
        return nullptr;
    }
};

TEST_F(StageSceneTest, FourOutcomes) {
    struct Case {
        StageType type;
        const char* outcome;
        bool completed;   // sound, gems and an enabled next button; else the dead hero
    };
    const Case cases[] = {
        {kStageFirstCompleted, "First Completed", true},
        {kStageCompleted, "Completed", true},
        {kStageTimeUp, "Time Up", false},
        {kStageFailed, "Failed", false},
    };
    for (const Case& c : cases) {
        // The gap in the middle shows that each gem mark follows its own flag; a screen that lit
        // the first two marks for two gems would fail here.
        data->levelGemFound = {true, false, true};
        StageScene* stage = show(c.type, 5);
        ASSERT_NE(stage, nullptr) << c.outcome;
        // Taking the notes empties the record, so one copy is kept for both checks below.
        const auto notes = takeNotes();
        EXPECT_TRUE(contains(notes, std::string("event:Level|") + c.outcome + "|5")) << c.outcome;
        EXPECT_TRUE(contains(notes, "screen:StageScene-" + std::to_string(int(c.type)))) << c.outcome;
        EXPECT_EQ(takeSounds(), c.completed ? std::vector<std::string>{"Level Complete"} : std::vector<std::string>{})
            << c.outcome;

        ASSERT_NE(stage->gemNode, nullptr);
        EXPECT_EQ(stage->gemNode->isVisible(), c.completed) << c.outcome;
        if (c.completed) {
            EXPECT_TRUE(stage->gemSps[0]->isVisible());
            EXPECT_FALSE(stage->gemSps[1]->isVisible());
            EXPECT_TRUE(stage->gemSps[2]->isVisible());
        }
        ASSERT_NE(stage->nextBtn, nullptr);
        EXPECT_EQ(stage->nextBtn->isEnabled(), c.completed) << c.outcome;
        EXPECT_TRUE(stage->retryBtn->isEnabled());
        EXPECT_TRUE(stage->levelsBtn->isEnabled());

        ASSERT_NE(stage->deadHero, nullptr);
        EXPECT_EQ(stage->deadHero->isVisible(), !c.completed) << c.outcome;
        // The dead hero is built for wins as well, already paused on its movement and shrunk to
        // 0.01; only its visibility and its growth depend on the outcome.
        EXPECT_EQ(stage->deadHero->getAnimation()->getCurrentMovementID(), "dead");
        EXPECT_TRUE(stage->deadHero->getAnimation()->isPaused());
        EXPECT_FLOAT_EQ(stage->deadHero->getScale(), 0.01f);
        runSeconds(0.2);
        if (!c.completed) {
            EXPECT_GT(stage->deadHero->getScale(), 0.3f) << c.outcome;
        }
        // By now 0.5 s have passed in all. On a loss the hero has grown from 0.01 past 0.3 to its
        // full 1.5, while on a win it has kept its first scale.
        runSeconds(0.3);
        EXPECT_FLOAT_EQ(stage->deadHero->getScale(), c.completed ? 0.01f : 1.5f) << c.outcome;
        stage->removeFromParent();
    }
}

// Each outcome reads at a glance: its own caption on the ribbon, and stars
// lit only on a win, one per gem found and at least one.
TEST_F(StageSceneTest, EachOutcomeHasItsCaptionAndTheStarsItEarned) {
    struct Case {
        StageType type;
        std::array<bool, 3> gems;
        const char* caption;
        int stars;
    };
    const Case cases[] = {
        // One star per gem found, and at least one for the win: three stars take all three gems.
        {kStageFirstCompleted, {false, false, false}, "New level unlocked!", 1},
        {kStageFirstCompleted, {true, true, true}, "New level unlocked!", 3},
        {kStageCompleted, {false, true, false}, "Level complete", 1},
        {kStageCompleted, {true, false, true}, "Level complete", 2},
        {kStageFirstCompleted, {false, true, true}, "New level unlocked!", 2},
        {kStageCompleted, {true, true, true}, "Level complete", 3},
        {kStageTimeUp, {true, true, true}, "Time up", 0},
        {kStageFailed, {true, false, false}, "Failed", 0},
    };
    for (const Case& c : cases) {
        // The trace names the failing row in every check of this pass; caption and star count
        // together tell apart the rows that share a caption.
        SCOPED_TRACE(c.caption + std::string(" ") + std::to_string(c.stars));
        data->levelGemFound = c.gems;
        StageScene* stage = show(c.type, 5);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->captionTxt, nullptr);
        EXPECT_EQ(stage->captionTxt->getString(), c.caption);
        int lit = 0;
        for (Sprite* star : stage->starSps) {
            ASSERT_NE(star, nullptr);
            lit += star->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(lit, c.stars);
        // The rule is also asked directly with the same row, so the count and the stars drawn
        // cannot drift apart. A first completion with no gems gives 1 star, one with two gems
        // gives 2, and running out of time with all three gems gives 0.
        EXPECT_EQ(StageScene::starsEarned(c.type, c.gems), c.stars);
        // The blank stars stay under the lit ones, so every outcome shows three places.
        Node* starNode = stage->starSps[0]->getParent();
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(starNode->getChildByName("starBlank" + std::to_string(i) + "Sp")->isVisible());
        stage->removeFromParent();
    }
}

TEST_F(StageSceneTest, AnyMusicStopsWhenTheScreenIsMade) {
    data->playMusic("music_4");
    ASSERT_EQ(data->currentMusicName, "music_4");
    // The screen is only created, not added to a scene, so the music has to stop during creation
    // and not on entering. The RefPtr is what keeps the screen alive here, as it has no parent.
    RefPtr<StageScene> stage = StageScene::createLayer(kStageCompleted);
    ASSERT_TRUE(stage);
    EXPECT_TRUE(data->currentMusicName.empty());
}

TEST_F(StageSceneTest, RatingTipOnceOnAFirstCompletionAboveLevelTwo) {
    struct Case { int level; StageType type; bool tip; };
    // One installation, in order: the tip comes once, on the first fitting screen.
    const Case cases[] = {
        {1, kStageFirstCompleted, false},
        {2, kStageFirstCompleted, false},
        {4, kStageCompleted, false},
        {4, kStageFailed, false},
        {3, kStageFirstCompleted, true},
        {5, kStageFirstCompleted, false},
    };
    // The order of the rows matters, since the stored flag carries over. Level 4 comes before
    // level 3 to show that a repeat win or a loss above level two does not use up the tip, and the
    // last row fits the conditions but finds the flag already set.
    for (const Case& c : cases) {
        ads->calls.clear();
        StageScene* stage = show(c.type, c.level);
        ASSERT_NE(stage, nullptr);
        const auto notes = takeNotes();
        EXPECT_EQ(tipOf(stage) != nullptr, c.tip) << c.level << " " << c.type;
        EXPECT_EQ(contains(notes, "event:ReviewTip|show|"), c.tip) << c.level;
        // Tip and ad exclude each other: the screen that carries the tip makes no ad request, and
        // each of the others does.
        EXPECT_EQ(contains(ads->calls, "cache:level_complete"), !c.tip) << c.level << " " << c.type;
        if (c.tip) {
            // Persisted before any button is pressed.
            EXPECT_TRUE(store()->getBoolForKey("review_tip_showed"));
            EXPECT_TRUE(contains(notes, "store:review_tip_showed=1"));
        }
        stage->removeFromParent();
    }
}

TEST_F(StageSceneTest, FullScreenAdShowsALoadedInterstitialAndAsksForTheNext) {
    for (bool loaded : {false, true}) {
        ads->interstitialLoaded = loaded;
        ads->calls.clear();
        // A failed level brings no rating tip, which would otherwise take the place of the ad
        // calls.
        StageScene* stage = show(kStageFailed, 4);
        ASSERT_NE(stage, nullptr);
        std::vector<std::string> expected = {"available?level_complete"};
        if (loaded) expected.push_back("show:level_complete");
        expected.push_back("cache:level_complete");
        // The whole list is compared, so order and extra calls count too: first the question
        // whether an ad is there, then the showing if it is, and in both cases the request for the
        // next one.
        EXPECT_EQ(ads->calls, expected) << loaded;
        EXPECT_EQ(data->admobAdName, "level_complete");
        stage->removeFromParent();
    }
}

TEST_F(StageSceneTest, RateOpensTheStorePageAndGivesThreeLives) {
    // Starting from one life, the expected total is 3 and not 4, so the reward does not simply add
    // three to what the player has.
    data->setBloodNum(1);
    StageScene* stage = show(kStageFirstCompleted, 6);
    ASSERT_NE(stage, nullptr);
    TipLayer* tip = tipOf(stage);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(find(tip->rateNode, "starSp")->isVisible());
    EXPECT_TRUE(find(tip->rateNode, "textHeartNode")->isVisible());
    EXPECT_FALSE(find(tip->rateNode, "contentTxt")->isVisible());
    EXPECT_FALSE(find(tip->rateNode, "yesBtn")->isVisible());
    EXPECT_FALSE(find(tip->rateNode, "noBtn")->isVisible());
    auto* confirm = dynamic_cast<ui::Button*>(find(tip->rateNode, "confirmBtn"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getTitleText(), "Rate");
    // Showing the screen and its tip has left notes and may have left sounds; emptying both leaves
    // only what the tap causes.
    takeNotes();
    takeSounds();

    tap(confirm);
    const std::string url = "market://details?id=" + data->getPkgId();
    EXPECT_EQ(openedUrls, std::vector<std::string>{url});
    const auto notes = takeNotes();
    EXPECT_TRUE(contains(notes, "event:RateTip|rate|" + url));
    EXPECT_TRUE(contains(notes, "url:" + url));
    EXPECT_EQ(data->bloodNum, 3);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Button"});
    EXPECT_EQ(tipOf(stage), nullptr);
}

// The "+3" lives that Rate gives rise over the result screen through its
// whole run without covering the gem marks, the stars or the buttons.
TEST_F(StageSceneTest, TheLivesRewardKeepsClearOfTheResultScreensMarks) {
    data->setBloodNum(0);
    data->levelGemFound = {true, true, true};
    StageScene* stage = show(kStageFirstCompleted, 6);
    ASSERT_NE(stage, nullptr);
    runSeconds(1.0);   // the screen's pop-in is over
    TipLayer* tip = tipOf(stage);
    ASSERT_NE(tip, nullptr);
    tap(find(tip->rateNode, "confirmBtn"));
    // The reward hangs on the scene and not on the result screen, and it is recognised by its
    // direct child "numTxt".
    Node* reward = nullptr;
    for (const auto& child : scene->getChildren())
        if (child->getChildByName("numTxt")) reward = child.get();
    ASSERT_NE(reward, nullptr) << "the reward is on screen";
    // Gives a node's box in world space, so that nodes under different parents can be compared.
    // Two opposite corners are converted and then put in order, which keeps width and height
    // positive for a mirrored node; it holds for nodes that are not rotated.
    auto box = [](Node* n) {
        const SizeF s = n->getContentSize();
        const Vec2f a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return RectF(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    std::vector<Node*> marks;
    for (const char* name : {"gem1Sp", "gem2Sp", "gem3Sp", "gemBlank1Sp", "star1Sp", "star2Sp", "star3Sp",
                             "retryBtn", "levelsBtn", "nextBtn"})
        if (Node* n = find(stage, name)) marks.push_back(n);
    // Names that are not found are left out above, so this floor of seven out of ten keeps the
    // overlap check from passing merely because there was little to compare.
    ASSERT_GE(marks.size(), 7u);
    // Samples every third frame over 90 frames, 1.5 s at 60 frames a second, because the reward
    // moves and may clear the marks at one moment yet cover them at another.
    for (int frame = 0; frame < 90; frame += 3) {
        for (const auto& part : reward->getChildren()) {
            // Parts that are hidden or fully faded cover nothing on screen, so their boxes do not
            // count.
            if (!part->isVisible() || part->getOpacity() == 0) continue;
            for (Node* mark : marks) {
                if (mark->isVisible()) {
                    EXPECT_FALSE(box(part.get()).intersectsRect(box(mark)))
                        << part->getName() << " over " << mark->getName() << " at frame " << frame;
                }
            }
        }
        runFrames(3);
    }
}

TEST_F(StageSceneTest, ClosingTheRatingTipOnlyReportsIt) {
    // One life is neither the reward's total nor zero, so an unwanted reward would show in the
    // count below.
    data->setBloodNum(1);
    StageScene* stage = show(kStageFirstCompleted, 9);
    ASSERT_NE(stage, nullptr);
    TipLayer* tip = tipOf(stage);
    ASSERT_NE(tip, nullptr);
    takeNotes();
    tap(find(tip->rateNode, "closeBtn"));
    EXPECT_TRUE(contains(takeNotes(), "event:RateTip|close|"));
    EXPECT_TRUE(openedUrls.empty());
    EXPECT_EQ(data->bloodNum, 1);
    EXPECT_EQ(tipOf(stage), nullptr);
}

TEST_F(StageSceneTest, NoNextLevelAfterTheLastOne) {
    // The two levels stand on either side of the limit: 69 still has a next level, 70 does not,
    // although both were completed.
    for (int level : {69, 70}) {
        StageScene* stage = show(kStageCompleted, level);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->nextBtn->isEnabled(), level < 70) << level;
        stage->removeFromParent();
    }
}

TEST_F(StageSceneTest, TheVeilKeepsTouchesFromThePlayBelow) {
    int below = 0;
    auto listener = EventListenerTouchOneByOne::create();
    // Counts the touch and claims it in one expression: after the increment the count is above
    // zero, so the result is true.
    listener->onTouchBegan = [&below](Touch*, void*) { return ++below > 0; };
    RefPtr<Node> play = Node::create();
    scene->addChild(play.get());
    events()->addEventListenerWithSceneGraphPriority(listener.get(), play.get());
    // This first tap proves that the listener works; without it, the unchanged count at the end
    // could just as well come from a listener that never heard anything.
    tapAt({100, 100});
    EXPECT_EQ(below, 1);

    ASSERT_NE(show(kStageFailed, 4), nullptr);
    tapAt({100, 100});
    tapAt({568, 320});
    // Still 1 after two more taps, one at the very point that got through before and one in the
    // middle of the screen.
    EXPECT_EQ(below, 1);
}

TEST_F(StageSceneTest, StandAloneSceneHasAnOpaqueBackdrop) {
    RefPtr<Scene> s = StageScene::createScene(kStageTimeUp);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->getChildrenCount(), 2u);
    // The backdrop has to be the first child, so that it is drawn beneath the result screen, which
    // is the second.
    auto* backdrop = dynamic_cast<LayerColor*>(s->getChildren()[0].get());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getColor().r, 25);
    EXPECT_EQ(backdrop->getColor().g, 25);
    EXPECT_EQ(backdrop->getColor().b, 25);
    EXPECT_EQ(backdrop->getOpacity(), 255);
    auto* stage = dynamic_cast<StageScene*>(s->getChildren()[1].get());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stageType, kStageTimeUp);
}

}  // namespace
}  // namespace overlaytest
