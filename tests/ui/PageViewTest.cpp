// Page view: where a drag or flick settles, when the page-turning event comes,
// scrolling to a page, items inside pages, and the indicator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"

using engine::RefPtr;
using engine::Vec2f;
using engine::ui::Button;
using engine::ui::PageView;
using engine::ui::Panel;
using engine::ui::TextureResType;
using engine::ui::Widget;

namespace {

constexpr float kW = 400, kH = 300;
// The view covers x 100..500, y 100..400; each page has a 100 x 40 button in its middle.
const Vec2f kOrigin{100, 100};
const Vec2f kMiddle{300, 250};

class PageViewTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        uitest::addFrame("btn.png", 100, 40);
        view = PageView::create();
        view->setContentSize(engine::SizeF(kW, kH));
        view->setPosition(kOrigin);
        for (int i = 0; i < 3; ++i) {
            RefPtr<Panel> page = Panel::create();
            RefPtr<Button> b = Button::create("btn.png", "", "", TextureResType::Plist);
            b->setPosition(kW / 2, kH / 2);
            b->addTouchEventListener([this, i](engine::Ref*, Widget::TouchEventType type) {
                static const char kLetters[] = {'B', 'M', 'E', 'C'};
                buttonEvents += std::to_string(i) + kLetters[int(type)];
            });
            page->addChild(b);
            buttons.push_back(b);
            view->addPage(page);
        }
        view->addEventListener([this](engine::Ref*, PageView::EventType) {
            turnings.push_back(view->getCurrentPageIndex());
        });
        scene->addChild(view);
    }

    // A drag from `from` by `dx` in `steps` equal moves, `frames` frames apart,
    // then the release; then enough frames for the snap to finish.
    void drag(Vec2f from, float dx, int steps, int frames) {
        touchDown(from);
        Vec2f at = from;
        for (int i = 1; i <= steps; ++i) {
            testkit::runFrames(frames);
            at = from + Vec2f(dx * float(i) / float(steps), 0);
            touchMove(at);
        }
        touchUp(at);
        testkit::runFrames(40);
    }

    float innerX() const { return view->getInnerContainerPosition().x; }

    RefPtr<PageView> view;
    std::vector<RefPtr<Button>> buttons;
    std::string buttonEvents;
    std::vector<int> turnings;
};

TEST_F(PageViewTest, PagesAreTheViewsSizeSideBySide) {
    ASSERT_EQ(view->getPageCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->getPage(i)->getContentSize(), engine::SizeF(kW, kH));
        EXPECT_EQ(view->getPage(i)->getPosition(), Vec2f(kW * float(i), 0));
    }
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_TRUE(view->isClippingEnabled());
}

TEST_F(PageViewTest, ReleaseSnapsToTheNearestPageOrFlicksToTheNext) {
    struct Case {
        const char* name;
        int startPage;
        float dx;
        int steps, frames;   // slow: many moves, frames apart; fast: few moves at once
        int expected;
    } cases[] = {
        {"slow, less than half a page", 0, -150, 10, 6, 0},
        {"slow, more than half a page", 0, -250, 10, 6, 1},
        {"slow, back towards the first", 1, 250, 10, 6, 0},
        {"fast flick to the next", 0, -60, 2, 0, 1},
        {"fast flick to the previous", 2, 60, 2, 0, 1},
        {"flick past the first page", 0, 80, 2, 0, 0},
        {"slow drag past the last page", 2, -300, 10, 6, 2},
        {"fast but too short to flick", 1, -15, 1, 0, 1},
        {"a fast, long drag still turns one page", 0, -350, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setCurrentPageIndex(c.startPage);
        turnings.clear();
        // Start away from the buttons, so only the view takes the touch.
        drag(kOrigin + Vec2f(200, 40), c.dx, c.steps, c.frames);
        EXPECT_EQ(view->getCurrentPageIndex(), c.expected);
        EXPECT_FLOAT_EQ(innerX(), -kW * float(c.expected));
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_EQ(turnings, std::vector<int>{c.expected});
    }
}

TEST_F(PageViewTest, DragFollowsTheFingerAndTheEndsResist) {
    touchDown({300, 140});
    touchMove({250, 140});
    EXPECT_FLOAT_EQ(innerX(), -50);   // past the threshold the pages follow
    touchMove({400, 140});
    EXPECT_FLOAT_EQ(innerX(), 50);    // beyond the first page: half of the 100 pulled
    touchUp({400, 140});
    testkit::runFrames(40);
    EXPECT_FLOAT_EQ(innerX(), 0);
}

TEST_F(PageViewTest, TurningComesWhenTheScrollComesToRest) {
    touchDown({300, 140});
    touchMove({100, 140});
    touchUp({100, 140});
    // The page is decided at the release, the event waits for the end of the snap.
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    testkit::runFrames(1);
    EXPECT_TRUE(turnings.empty());
    EXPECT_TRUE(view->isAutoScrolling());
    testkit::runFrames(30);
    EXPECT_EQ(turnings, std::vector<int>{1});

    // A tap that does not move does not turn anything.
    touchDown({300, 140});
    touchUp({300, 140});
    testkit::runFrames(30);
    EXPECT_EQ(turnings, std::vector<int>{1});
}

TEST_F(PageViewTest, ScrollToPageAnimatedOrAtOnce) {
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);   // known before the scroll ends
    testkit::runFrames(9);                        // 0.15 s of 0.3 s: well on the way
    EXPECT_LT(innerX(), -kW);
    EXPECT_GT(innerX(), -2 * kW);
    EXPECT_TRUE(turnings.empty());
    testkit::runFrames(9);
    EXPECT_FLOAT_EQ(innerX(), -2 * kW);
    EXPECT_EQ(turnings, std::vector<int>{2});

    view->setCurrentPageIndex(0);
    EXPECT_FLOAT_EQ(innerX(), 0);
    testkit::runFrames(30);
    EXPECT_EQ(turnings, std::vector<int>{2});     // no event for a jump

    view->scrollToPage(9);                        // clamped to the last page
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    view->scrollToPage(-3, 0);                    // at once, still an event
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(innerX(), 0);
    EXPECT_EQ(turnings, (std::vector<int>{2, 0}));
}

TEST_F(PageViewTest, DraggingFromAButtonCancelsItsPress) {
    // Both ways a page item can share the touch: swallowing (the view follows
    // through interception) and not swallowing (the view hears it itself).
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowing button" : "non-swallowing button");
        view->setCurrentPageIndex(0);
        buttons[0]->setSwallowTouches(swallow);
        buttonEvents.clear();
        drag(kMiddle, -260, 10, 2);
        EXPECT_EQ(view->getCurrentPageIndex(), 1);
        EXPECT_EQ(buttonEvents.substr(0, 2), "0B");
        EXPECT_EQ(buttonEvents.back(), 'C');
        EXPECT_EQ(buttonEvents.find('E'), std::string::npos);
        EXPECT_FALSE(buttons[0]->isHighlighted());
    }
}

TEST_F(PageViewTest, ASecondFingerDoesNotTakeOver) {
    // A second button on the first page, at x 100..200, y 230..270.
    RefPtr<Button> other = Button::create("btn.png", "", "", TextureResType::Plist);
    other->setPosition(50, 150);
    view->getPage(0)->addChild(other);
    touchDown(kMiddle, 1);               // on the first button: the view follows it
    touchDown({150, 250}, 2);            // the other button, and the background
    touchDown(kOrigin + Vec2f(50, 40), 3);
    touchMove({450, 250}, 2);
    touchMove(kOrigin + Vec2f(390, 40), 3);
    EXPECT_FLOAT_EQ(innerX(), 0);        // the later fingers move nothing
    touchMove(kMiddle + Vec2f(-260, 0), 1);
    touchUp(kMiddle + Vec2f(-260, 0), 1);
    touchUp({450, 250}, 2);
    touchUp(kOrigin + Vec2f(390, 40), 3);
    testkit::runFrames(40);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    // Both fingers are gone: the next drag works as usual.
    drag(kOrigin + Vec2f(300, 40), -260, 10, 6);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(turnings, (std::vector<int>{1, 2}));
}

TEST_F(PageViewTest, TapOnAButtonStaysATap) {
    touchDown(kMiddle);
    touchMove(kMiddle + Vec2f(5, 3));   // within the drag threshold
    touchUp(kMiddle + Vec2f(5, 3));
    testkit::runFrames(30);
    EXPECT_EQ(buttonEvents, "0B0M0E");
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_TRUE(turnings.empty());
}

TEST_F(PageViewTest, ItemsOutsideTheViewTakeNoTouches) {
    // Page 1's button sits at x 650..750, right of the view.
    touchDown(kMiddle + Vec2f(kW, 0));
    touchUp(kMiddle + Vec2f(kW, 0));
    EXPECT_EQ(buttonEvents, "");
    view->setCurrentPageIndex(1);
    touchDown(kMiddle);
    touchUp(kMiddle);
    EXPECT_EQ(buttonEvents, "1B1E");
}

TEST_F(PageViewTest, IndicatorDotsSitInARow) {
    EXPECT_FALSE(view->isIndicatorEnabled());
    view->setIndicatorEnabled(true);
    view->setIndicatorSelectedIndexColor({255, 211, 68});
    EXPECT_EQ(view->getIndicatorSelectedIndexColor(), (engine::Color3B{255, 211, 68}));
    std::vector<Vec2f> dots = view->getIndicatorDotPositions();
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots[1], Vec2f(kW * 0.5f, kH * 0.1f));
    EXPECT_FLOAT_EQ(dots[2].x - dots[1].x, view->getIndicatorSpaceBetweenIndexNodes());
    EXPECT_FLOAT_EQ(dots[1].x - dots[0].x, view->getIndicatorSpaceBetweenIndexNodes());
    view->setIndicatorPosition({50, 20});
    EXPECT_EQ(view->getIndicatorDotPositions()[1], Vec2f(50, 20));
}

TEST_F(PageViewTest, RemovingPagesKeepsTheIndexInRange) {
    view->setCurrentPageIndex(2);
    view->removePageAtIndex(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(innerX(), -kW);
    view->removeAllPages();
    EXPECT_EQ(view->getPageCount(), 0u);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    drag({300, 140}, -200, 4, 1);   // nothing to scroll: no crash, no event
    EXPECT_TRUE(turnings.empty());
}

}  // namespace
