// The first level's tutorial: three steps whose window slides over the HUD's
// buttons, triggers that count only once a caption has settled, and an end
// that persists "tutorial_showed" and resumes play.
#include "OverlayTestKit.h"
#include "data/Constants.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/DrawNode.h"
#include "engine/media/Label.h"
#include "play/TutorialLayer.h"

namespace overlaytest {
namespace {

class TutorialLayerTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        if (IsSkipped()) return;
        data->rightBtnPos = Vec2f(200, 100);
        data->jumpBtnPos = Vec2f(900, 110);
        data->fireBtnPos = Vec2f(1050, 100);
        RefPtr<TutorialLayer> layer = TutorialLayer::create();
        ASSERT_TRUE(layer);
        scene->addChild(layer.get(), 5);
        tutorial = layer.get();
        holder = layer;
    }

    // The window's box in the layer's space, once it has stopped sliding.
    RectF window() const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& piece : tutorial->stencil->getConvexPieces())
            for (const Vec2f& p : piece) {
                const Vec2f q = p + tutorial->stencil->getPosition();
                x0 = std::min(x0, q.x);
                y0 = std::min(y0, q.y);
                x1 = std::max(x1, q.x);
                y1 = std::max(y1, q.y);
            }
        return RectF(x0, y0, x1 - x0, y1 - y0);
    }

    // One trigger: a tap anywhere, or a control key of the HUD.
    void trigger(bool byKey) {
        if (byKey) events()->dispatchCustomEvent("MSG_NEXT_TUTORIAL");
        else tapAt({600, 500});
    }

    TutorialLayer* tutorial = nullptr;
    RefPtr<TutorialLayer> holder;
};

TEST_F(TutorialLayerTest, ShowPausesAndOpensStepOne) {
    data->playMusic("music_1");
    takeSounds();
    events()->dispatchCustomEvent("MSG_SHOW_TUTORIAL");
    EXPECT_TRUE(data->paused);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Pause On"});
    EXPECT_TRUE(data->currentMusicName.empty());
    ASSERT_NE(tutorial->clipper, nullptr);
    EXPECT_TRUE(tutorial->clipper->isInverted());
    ASSERT_NE(tutorial->caption, nullptr);
    EXPECT_EQ(tutorial->caption->getString(), kTutorialTexts[0]);
    EXPECT_EQ(tutorial->caption->getPosition(), Vec2f(568, 320));
    EXPECT_EQ(tutorial->caption->getDimensions().width, 600);
    // The window starts off the left edge and slides right over the move buttons.
    EXPECT_FLOAT_EQ(window().getMinX(), -280);
    runSeconds(0.3);
    const RectF w = window();
    EXPECT_FLOAT_EQ(w.getMinX(), 0);
    EXPECT_FLOAT_EQ(w.getMaxX(), 280);
    EXPECT_FLOAT_EQ(w.getMinY(), 20);
    EXPECT_FLOAT_EQ(w.getMaxY(), 180);
}

TEST_F(TutorialLayerTest, ThreeStepsEachTriggerCountsOnlyOnceTheCaptionSettled) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "by key" : "by tap");
        if (byKey) {
            // A fresh tutorial for the second run.
            data->setTutorialShowed(false);
            RefPtr<TutorialLayer> layer = TutorialLayer::create();
            ASSERT_TRUE(layer);
            scene->addChild(layer.get(), 5);
            tutorial = layer.get();
            holder = layer;
        }
        events()->dispatchCustomEvent("MSG_SHOW_TUTORIAL");
        runFrames(6);   // 0.1 s: the first caption still grows, the window still slides
        trigger(byKey);
        EXPECT_FALSE(tutorial->step2Shown);
        runFrames(4);
        EXPECT_TRUE(tutorial->step1Done);
        trigger(byKey);
        EXPECT_TRUE(tutorial->step2Shown);
        runSeconds(0.3);
        EXPECT_EQ(tutorial->caption->getString(), kTutorialTexts[1]);
        EXPECT_FLOAT_EQ(window().getMinX(), 900 - 80);
        EXPECT_FLOAT_EQ(window().getMaxX(), 1136);
        EXPECT_FLOAT_EQ(window().getMinY(), 30);
        trigger(byKey);   // 0.3 s into a 0.55 s caption: ignored
        EXPECT_FALSE(tutorial->step3Shown);
        runSeconds(0.3);
        trigger(byKey);
        EXPECT_TRUE(tutorial->step3Shown);
        runSeconds(0.4);
        EXPECT_EQ(tutorial->caption->getString(), kTutorialTexts[2]);
        EXPECT_FLOAT_EQ(window().getMinX(), 1050 - 80 - 40);
        EXPECT_FLOAT_EQ(window().getMaxX(), 1136);
        trigger(byKey);   // still settling: ignored
        EXPECT_TRUE(holder->getParent() != nullptr);
        runSeconds(0.2);
        takeSounds();
        takeNotes();
        trigger(byKey);   // the end
        EXPECT_EQ(holder->getParent(), nullptr);
        EXPECT_EQ(holder->getChildrenCount(), 0u);
        EXPECT_TRUE(store()->getBoolForKey("tutorial_showed"));
        EXPECT_TRUE(contains(takeNotes(), "store:tutorial_showed=1"));
        EXPECT_FALSE(data->paused);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"Pause Off"});
    }
}

TEST_F(TutorialLayerTest, NothingHappensBeforeTheShowEvent) {
    runSeconds(1);
    trigger(false);
    trigger(true);
    EXPECT_FALSE(tutorial->step1Shown);
    EXPECT_FALSE(tutorial->step2Shown);
    EXPECT_FALSE(data->paused);
}

TEST_F(TutorialLayerTest, LeavingBeforeTheEndKeepsItForNextTime) {
    events()->dispatchCustomEvent("MSG_SHOW_TUTORIAL");
    runSeconds(0.5);
    tutorial->removeFromParent();
    holder.reset();
    data->paused = false;
    events()->dispatchCustomEvent("MSG_SHOW_TUTORIAL");   // no listener is left behind
    events()->dispatchCustomEvent("MSG_NEXT_TUTORIAL");
    EXPECT_FALSE(data->paused);
    EXPECT_FALSE(store()->getBoolForKey("tutorial_showed", false));
}

TEST_F(TutorialLayerTest, AlreadyShownTutorialDoesNotStart) {
    data->setTutorialShowed(true);
    events()->dispatchCustomEvent("MSG_SHOW_TUTORIAL");
    EXPECT_FALSE(tutorial->step1Shown);
    EXPECT_EQ(tutorial->clipper, nullptr);
}

}  // namespace
}  // namespace overlaytest
