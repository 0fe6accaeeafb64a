// Every button of the title, the settings and the level selection lies
// wholly on screen, and every caption within its button, at each shape the
// window allows (16:9, 4:3 and 5:4, and beyond the limits between bars).
#include "ScreensTestKit.h"

#include "app/BeginScene.h"
#include "app/GameApplication.h"
#include "app/LevelSelectScene.h"
#include "app/SettingsLayer.h"
#include "engine/VisibleRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/PageView.h"

namespace screenstest {
namespace {

// Each shape is applied to the director first, then the title, the settings laid over it and the
// level selection are brought up in turn, and the buttons of each go to expectOnScreen. That check
// compares world boxes with the visible rectangle of the moment, so it needs no numbers for each
// shape. The frame size belongs to the shared Director, so TearDown puts 1136x640 back even when
// an assertion ends the loop early.
class ScreenShapesTest : public ScreensTest {
protected:
    void TearDown() override {
        Director::getInstance()->setFrameSize({1136, 640});
        GameApplication::applyDesignResolution();
        ScreensTest::TearDown();
    }
    static RectF worldBox(Node* n) {
        const SizeF s = n->getContentSize();
        const Vec2f a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        // Smaller corner and absolute size, so a mirrored node still gets a positive box: corners
        // at x 300 and 200 give x 200, width 100.
        return RectF(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
    static void expectOnScreen(Node* root, const std::string& where) {
        expectOnScreen(ui::FocusRing::buttonsIn(root), where);
    }
    static void expectOnScreen(const std::vector<Node*>& buttons, const std::string& where) {
        const RectF visible = VisibleRect::getVisibleRect();
        int seen = 0;
        for (Node* n : buttons) {
            auto* b = dynamic_cast<ui::Button*>(n);
            if (!b || !b->isVisibleInTree()) continue;
            ++seen;
            const RectF box = worldBox(b);
            const std::string name = b->getName().empty() ? b->getTitleText() : b->getName();
            // Half a unit of slack on each side absorbs float rounding in the transforms.
            EXPECT_GE(box.getMinX(), visible.getMinX() - 0.5f) << where << ": " << name;
            EXPECT_LE(box.getMaxX(), visible.getMaxX() + 0.5f) << where << ": " << name;
            EXPECT_GE(box.getMinY(), visible.getMinY() - 0.5f) << where << ": " << name;
            EXPECT_LE(box.getMaxY(), visible.getMaxY() + 0.5f) << where << ": " << name;
            if (Label* title = b->getTitleRenderer(); title && !b->getTitleText().empty()) {
                // The content size is before scaling, so a caption 200 wide at scale 0.5 counts as
                // 100.
                EXPECT_LE(title->getContentSize().width * title->getScaleX(), b->titleRoom() + 0.5f)
                    << where << ": " << b->getTitleText();
            }
        }
        // Without this, an empty list or one of hidden buttons would pass unchecked.
        EXPECT_GT(seen, 0) << where;
    }
};

TEST_F(ScreenShapesTest, EveryButtonIsOnScreenAtEveryShape) {
    // The last two are narrower than 5:4 (1.25): 800/700 is about 1.14 and 640/960 about 0.67.
    const SizeF shapes[] = {{1136, 640}, {1920, 1080}, {1024, 768}, {1280, 1024}, {800, 700}, {640, 960}};
    for (const SizeF& frame : shapes) {
        const std::string shape = std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height));
        Director::getInstance()->setFrameSize(frame);
        // Must come before createScene, so that the screens are built for this shape.
        GameApplication::applyDesignResolution();
        start(BeginScene::createScene());
        runFrames(2);
        expectOnScreen(screen<BeginScene>(), shape + " title");
        RefPtr<SettingsLayer> settings = SettingsLayer::create();
        ASSERT_TRUE(settings);
        screen<BeginScene>()->addChild(settings.get(), 1000);
        runFrames(2);
        expectOnScreen(settings.get(), shape + " settings");
        start(LevelSelectScene::createScene());
        runFrames(2);
        // The page on show and the buttons around it (the other pages are clipped away).
        LevelSelectScene* selection = screen<LevelSelectScene>();
        std::vector<Node*> shown = ui::FocusRing::buttonsIn(selection->pageView->getPage(0));
        // The search covers page 0 alone, so the buttons outside it are added by hand; the casts
        // give the list one element type.
        for (Node* b : {(Node*)selection->getReturnButton(), (Node*)selection->getPreviousArrow(),
                        (Node*)selection->getNextArrow()})
            shown.push_back(b);
        expectOnScreen(shown, shape + " selection");
    }
}

}  // namespace
}  // namespace screenstest
