// The level selection: its scene, the cells (locked, gem marks, the pulsing
// reached level, their places), the first page shown, the arrows' states, a
// chosen level and the return button.
#include "ScreensTestKit.h"

#include "app/BeginScene.h"
#include "app/GameApplication.h"
#include "engine/VisibleRect.h"
#include "app/LevelSelectScene.h"
#include "engine/ui/FocusRing.h"
#include "app/PreScene.h"
#include "engine/LayerColor.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "play/GameScene.h"
#include "kit/TestKit.h"

namespace screenstest {
namespace {

class LevelSelectSceneTest : public ScreensTest {
protected:
    // The store as a run left it (or as someone edited it), read afresh.
    LevelSelectScene* openWithReach(int reach) {
        store()->setBoolForKey("reach_level_num_has_key", true);
        store()->setIntegerForKey("reach_level_num", reach);
        data = testkit::freshData();
        start(LevelSelectScene::createScene());
        return screen<LevelSelectScene>();
    }

    // The "levelBtn" of the cell showing level, searched on every page.
    static ui::Button* levelButton(LevelSelectScene* s, int level) {
        const int page = (level - 1) / 10;
        Widget* container = s->pageView->getPage(page);
        if (!container) return nullptr;
        for (Node* node : ui::FocusRing::buttonsIn(container)) {
            auto* button = dynamic_cast<ui::Button*>(node);
            auto* text = button && button->getName() == "levelBtn" ? button->getChildByName<ui::Text>("levelTxt") : nullptr;
            if (text && text->getString() == std::to_string(level)) return button;
        }
        return nullptr;
    }
    // Where a level's cell sits on its page.
    static Vec2f cellOnPage(LevelSelectScene* s, int level) {
        ui::Button* b = levelButton(s, level);
        Widget* page = s->pageView->getPage((level - 1) / 10);
        if (!b || !page) return {};
        Node* item = b->getParent();
        return page->convertToNodeSpace(item->getParent()->convertToWorldSpace(item->getPosition()));
    }
    static Node* part(ui::Button* button, const char* name) { return button ? button->getChildByName(name) : nullptr; }
    using Widget = ui::Widget;
};

TEST_F(LevelSelectSceneTest, SceneHoldsTheDemoLevelTheDimmerAndTheSelection) {
    start(LevelSelectScene::createScene());
    auto* s = screenOverTheDemoLevel<LevelSelectScene>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->pageView, nullptr);
    EXPECT_EQ(s->pageView->getPageCount(), 7u);
    EXPECT_EQ(s->pageView->getContentSize(), (SizeF{1136, 640}));
    EXPECT_EQ(s->pageView->getPosition(), Vec2f(0, 0));
    EXPECT_TRUE(s->pageView->isIndicatorEnabled());
    EXPECT_EQ(s->pageView->getIndicatorSelectedIndexColor(), (Color3B{255, 211, 68}));
    EXPECT_FALSE(s->pageView->isSwallowTouches());
    EXPECT_TRUE(contains(takeNotes(), "screen:LevelSelectScene"));
    for (int level = 1; level <= 70; ++level) EXPECT_NE(levelButton(s, level), nullptr) << level;
}

TEST_F(LevelSelectSceneTest, CellsSitInTwoRowsOfFive) {
    LevelSelectScene* s = openWithReach(1);
    struct Case {
        int level;
        float x, y;
    };
    const float w = 1136.0f / 6, h = 640.0f / 3;
    for (const Case& c : {Case{1, w, 640 - h}, Case{5, 5 * w, 640 - h}, Case{6, w, 640 - 2 * h},
                          Case{10, 5 * w, 640 - 2 * h}, Case{63, 3 * w, 640 - h}, Case{70, 5 * w, 640 - 2 * h}}) {
        ui::Button* b = levelButton(s, c.level);
        ASSERT_NE(b, nullptr) << c.level;
        EXPECT_NEAR(cellOnPage(s, c.level).x, c.x, 0.01f) << c.level;
        EXPECT_NEAR(cellOnPage(s, c.level).y, c.y, 0.01f) << c.level;
        EXPECT_FALSE(b->isSwallowTouches()) << c.level;
    }
}

// The page arrows stay clear of the tiles, and every tile on screen, at
// every shape the window allows: the design's 16:9, 4:3, 5:4, and shapes
// beyond the limits (8:7, a tall phone) that show 4:3 between bars.
TEST_F(LevelSelectSceneTest, TheArrowsStayClearOfTheTilesAtEveryWindowShape) {
    auto worldBox = [](Node* n) {
        const SizeF size = n->getContentSize();
        const Vec2f a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({size.width, size.height});
        return RectF(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    const SizeF shapes[] = {{1136, 640}, {1920, 1080}, {800, 700}, {1024, 768}, {1280, 1024}, {640, 960}};
    for (const SizeF& frame : shapes) {
        const std::string shape = std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height));
        Director::getInstance()->setFrameSize(frame);
        GameApplication::applyDesignResolution();
        for (int reach : {1, 13, 70}) {
            LevelSelectScene* s = openWithReach(reach);
            ASSERT_NE(s, nullptr);
            runFrames(2);
            const RectF visible = VisibleRect::getVisibleRect();
            const int page = s->pageView->getCurrentPageIndex();
            for (ui::Button* arrow : {s->getPreviousArrow(), s->getNextArrow()}) {
                const RectF a = worldBox(arrow);
                EXPECT_TRUE(visible.containsPoint({a.getMinX(), a.getMinY()}) &&
                            visible.containsPoint({a.getMaxX(), a.getMaxY()}))
                    << shape << ": an arrow leaves the screen";
                for (int level = page * 10 + 1; level <= page * 10 + 10; ++level) {
                    const RectF tile = worldBox(levelButton(s, level));
                    EXPECT_FALSE(tile.intersectsRect(a)) << shape << ": an arrow on level " << level;
                    EXPECT_GE(tile.getMinX(), visible.getMinX()) << shape << ": level " << level;
                    EXPECT_LE(tile.getMaxX(), visible.getMaxX()) << shape << ": level " << level;
                }
            }
        }
    }
    Director::getInstance()->setFrameSize({1136, 640});
    GameApplication::applyDesignResolution();
}

// The first page, the pulsing level and the arrows follow the reached level;
// a number out of range in the store is brought to 1..70 as it is loaded.
TEST_F(LevelSelectSceneTest, FirstPageAndArrowsFollowTheReachedLevel) {
    struct Case {
        int reach;
        int page;
        int pulsing;   // 0: none
        bool previousEnabled, nextEnabled;
    };
    const Case cases[] = {
        {1, 0, 1, false, true},   {10, 0, 10, false, true}, {11, 1, 11, true, true},
        {35, 3, 35, true, true},  {61, 6, 61, true, false}, {70, 6, 70, true, false},
        {0, 0, 1, false, true},   {500, 6, 70, true, false},
    };
    for (const Case& c : cases) {
        Director::getInstance()->resetForTests();
        LevelSelectScene* s = openWithReach(c.reach);
        ASSERT_NE(s, nullptr) << c.reach;
        EXPECT_EQ(s->pageView->getCurrentPageIndex(), c.page) << c.reach;
        EXPECT_EQ(s->getPreviousArrow()->isEnabled(), c.previousEnabled) << c.reach;
        EXPECT_EQ(s->getNextArrow()->isEnabled(), c.nextEnabled) << c.reach;
        for (int level = 1; level <= 70; ++level) {
            ui::Button* b = levelButton(s, level);
            const bool pulses = b->getNumberOfRunningActions() > 0;
            EXPECT_EQ(pulses, level == c.pulsing) << "reach " << c.reach << " level " << level;
        }
    }
}

TEST_F(LevelSelectSceneTest, LevelsAboveTheReachedOneAreLockedWithoutGemBlanks) {
    LevelSelectScene* s = openWithReach(4);
    for (int level : {1, 3, 4, 5, 10, 11, 70}) {
        ui::Button* b = levelButton(s, level);
        const bool locked = level > 4;
        EXPECT_EQ(b->isEnabled(), !locked) << level;
        for (const char* blank : {"gemBlank1Sp", "gemBlank2Sp", "gemBlank3Sp"})
            EXPECT_EQ(part(b, blank)->isVisible(), !locked) << level << " " << blank;
    }
}

TEST_F(LevelSelectSceneTest, GemMarksShowTheStoredGemsOnly) {
    data->setGemPicked(2, 1);
    data->setGemPicked(2, 3);
    data->setGemPicked(3, 2);
    data->levelGemFound = {true, true, true};   // found in a run not yet completed: not shown
    LevelSelectScene* s = openWithReach(5);
    struct Case {
        int level;
        bool gem1, gem2, gem3;
    };
    for (const Case& c : {Case{1, false, false, false}, Case{2, true, false, true}, Case{3, false, true, false}}) {
        ui::Button* b = levelButton(s, c.level);
        EXPECT_EQ(part(b, "gem1Sp")->isVisible(), c.gem1) << c.level;
        EXPECT_EQ(part(b, "gem2Sp")->isVisible(), c.gem2) << c.level;
        EXPECT_EQ(part(b, "gem3Sp")->isVisible(), c.gem3) << c.level;
    }
}

TEST_F(LevelSelectSceneTest, ArrowsTurnThePagesAndShowTheTargetAtOnce) {
    LevelSelectScene* s = openWithReach(70);
    ui::Button* previous = s->getPreviousArrow();
    ui::Button* next = s->getNextArrow();
    // The arrows sit at the edges, the next one mirrored.
    EXPECT_EQ(previous->getAnchorPoint(), Vec2f(0, 0.5f));
    EXPECT_FLOAT_EQ(previous->getPositionX(), 20);
    EXPECT_FLOAT_EQ(next->getScaleX(), -1);
    EXPECT_FLOAT_EQ(next->getPositionX(), 1136 - (next->getContentSize().width + 20));
    EXPECT_FLOAT_EQ(next->getPositionY(), 320);

    takeSounds();
    for (int page = 5; page >= 0; --page) {
        tap(previous);
        EXPECT_EQ(previous->isEnabled(), page != 0) << page;   // before the scroll is over
        EXPECT_TRUE(next->isEnabled()) << page;
        runFrames(30);
        EXPECT_EQ(s->pageView->getCurrentPageIndex(), page);
    }
    tap(previous);   // disabled on the first page
    runFrames(30);
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 0);
    tap(next);
    EXPECT_TRUE(previous->isEnabled());
    runFrames(30);
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 1);
    EXPECT_TRUE(takeSounds().empty());   // the arrows make no button sound
}

TEST_F(LevelSelectSceneTest, DraggingToThePageEndsUpdatesTheArrows) {
    LevelSelectScene* s = openWithReach(15);   // page 1
    ASSERT_EQ(s->pageView->getCurrentPageIndex(), 1);
    // A quick swipe to the right brings page 0.
    const int id = 77;
    events()->handleTouchBegan(id, Vec2f(400, 320));
    for (int i = 1; i <= 5; ++i) {
        runFrames(1);
        events()->handleTouchMoved(id, Vec2f(400 + 60.0f * float(i), 320));
    }
    events()->handleTouchEnded(id, Vec2f(700, 320));
    runFrames(40);
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 0);
    EXPECT_FALSE(s->getPreviousArrow()->isEnabled());
    EXPECT_TRUE(s->getNextArrow()->isEnabled());
    EXPECT_TRUE(notesStartingWith(takeNotes(), "scene:").empty());   // a drag chooses no level
}

TEST_F(LevelSelectSceneTest, AnUnlockedLevelOpensItsIntro) {
    LevelSelectScene* s = openWithReach(13);
    takeNotes();
    takeSounds();
    tap(levelButton(s, 13));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Button"});
    EXPECT_TRUE(contains(takeNotes(), "scene:PreScene"));
    settle();
    PreScene* intro = screen<PreScene>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->levelNum, 13);
    ASSERT_NE(intro->levelTxt, nullptr);
    EXPECT_EQ(intro->levelTxt->getString(), "13");
}

TEST_F(LevelSelectSceneTest, ALockedLevelDoesNothing) {
    LevelSelectScene* s = openWithReach(3);
    takeNotes();
    takeSounds();
    tap(levelButton(s, 4));
    tap(levelButton(s, 10));
    settle();
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(notesStartingWith(takeNotes(), "scene:").empty());
    EXPECT_EQ(screen<LevelSelectScene>(), s);
}

TEST_F(LevelSelectSceneTest, ReturnButtonGoesBackToTheTitle) {
    LevelSelectScene* s = openWithReach(1);
    ui::Button* back = s->getReturnButton();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getAnchorPoint(), Vec2f(0, 1));
    EXPECT_EQ(back->getPosition(), Vec2f(30, 610));
    takeNotes();
    takeSounds();
    tap(back);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Button"});
    EXPECT_TRUE(contains(takeNotes(), "scene:BeginScene"));
    settle();
    EXPECT_NE(screen<BeginScene>(), nullptr);
}

// Keys: the focus starts on the reached level, arrows walk the open levels,
// left at a row's start and the page keys turn the page (landing on the
// row's other end), and Enter opens the focused level as a tap would.
TEST_F(LevelSelectSceneTest, KeysWalkTheLevelsAndTurnThePages) {
    LevelSelectScene* s = openWithReach(13);
    ASSERT_NE(s->getFocusRing(), nullptr);
    auto focused = [&] {
        for (int level = 1; level <= 70; ++level)
            if (s->getFocusRing()->getFocus() == levelButton(s, level)) return level;
        return 0;
    };
    EXPECT_EQ(focused(), 13);
    pressKey(KeyCode::Left);
    EXPECT_EQ(focused(), 12);
    pressKey(KeyCode::Left);
    EXPECT_EQ(focused(), 11);
    pressKey(KeyCode::Left);   // the row's start: the page before, its row's last column
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 0);
    EXPECT_EQ(focused(), 5);
    settle();
    pressKey(KeyCode::Down);
    EXPECT_EQ(focused(), 10);
    pressKey(KeyCode::PageDown);   // in on the left: the first open level of that row
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 1);
    EXPECT_EQ(focused(), 11);
    settle();
    pressKey(KeyCode::PageDown);   // every level of page 2 is locked: the arrow back has the focus
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 2);
    EXPECT_EQ(focused(), 0);
    EXPECT_EQ(s->getFocusRing()->getFocus(), s->getPreviousArrow());
    settle();
    pressKey(KeyCode::Left);
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 1);
    EXPECT_EQ(focused(), 13);
    settle();
    takeNotes();
    pressKey(KeyCode::Enter);
    EXPECT_TRUE(contains(takeNotes(), "scene:PreScene"));
    settle();
    ASSERT_NE(screen<PreScene>(), nullptr);
    EXPECT_EQ(screen<PreScene>()->levelNum, 13);
}

}  // namespace
// A fresh save: right from level 1 turns to a page of locked levels; the
// focus waits on the arrow back, Enter takes it there, and lands on level 1.
TEST_F(LevelSelectSceneTest, OnAPageOfLockedLevelsTheArrowBackHasTheFocus) {
    LevelSelectScene* s = openWithReach(1);
    ui::FocusRing* ring = s->getFocusRing();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->getFocus(), levelButton(s, 1));
    pressKey(KeyCode::Right);
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 1);
    EXPECT_EQ(ring->getFocus(), s->getPreviousArrow());
    settle();
    pressKey(KeyCode::Right);   // on: the next page of locked levels, the same way back
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 2);
    EXPECT_EQ(ring->getFocus(), s->getPreviousArrow());
    settle();
    pressKey(KeyCode::Down);   // nothing below an arrow: the focus stays
    EXPECT_EQ(ring->getFocus(), s->getPreviousArrow());
    pressKey(KeyCode::Enter);   // the arrow turns back and keeps the focus while it leads somewhere
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 1);
    EXPECT_EQ(ring->getFocus(), s->getPreviousArrow());
    settle();
    pressKey(KeyCode::Enter);
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 0);
    EXPECT_EQ(ring->getFocus(), levelButton(s, 1)) << "the arrow is disabled on the first page";
    settle();
    takeNotes();
    pressKey(KeyCode::Enter);
    EXPECT_TRUE(contains(takeNotes(), "scene:PreScene"));
}

}  // namespace screenstest
