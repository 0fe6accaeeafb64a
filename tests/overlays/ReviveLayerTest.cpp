// The revive offer: its countdown, its close button, and its buttons with and
// without a ready reward video.
#include "OverlayTestKit.h"
#include "app/StageScene.h"
#include "data/GameTuning.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/ReviveLayer.h"

namespace overlaytest {
namespace {

// Each test opens the offer through the game data, which puts it into the running scene, then
// moves time on or taps buttons and looks at what the scene holds. The offer and the failed result
// screen are told apart by casting, so a test can show both that one has gone and that the other
// took its place. The offer is held as a raw pointer, usable only while its layer is still in the
// scene.
class ReviveLayerTest : public OverlayTest {
protected:
    ReviveLayer* open() {
        data->showRevive();
        return dynamic_cast<ReviveLayer*>(deathOverlay());
    }
    // A result screen with another outcome also gives null, so a non-null answer means the player
    // really lost.
    static StageScene* failedScreen() {
        auto* stage = dynamic_cast<StageScene*>(deathOverlay());
        return stage && stage->stageType == kStageFailed ? stage : nullptr;
    }
    static int revivesInScene() {
        int n = 0;
        for (const auto& child : Director::getInstance()->getRunningScene()->getChildren())
            n += dynamic_cast<ReviveLayer*>(child.get()) ? 1 : 0;
        return n;
    }
};

TEST_F(ReviveLayerTest, CountsDownFromNineToTheFailedScreen) {
    ReviveLayer* revive = open();
    ASSERT_NE(revive, nullptr);
    ASSERT_NE(revive->timeTxt, nullptr);
    EXPECT_EQ(revive->countdown, 9);
    const std::string before = revive->timeTxt->getString();
    // Readings fall 0.05 s before each whole second, clear of the tick: at 1.95 s the text is 8,
    // at 8.95 s it is 1, and the last step to 9.95 s passes the end.
    runSeconds(0.95);
    EXPECT_EQ(revive->timeTxt->getString(), before);   // the layout's figure until the first tick
    for (int shown = 8; shown >= 1; --shown) {
        runSeconds(1.0);
        // This must stop the test on failure, because the next line reads through a pointer that
        // dies with the layer.
        ASSERT_EQ(revivesInScene(), 1) << shown;
        EXPECT_EQ(revive->timeTxt->getString(), std::to_string(shown));
        EXPECT_EQ(failedScreen(), nullptr) << shown;
    }
    runSeconds(1.0);   // 9 s after it opened
    EXPECT_EQ(revivesInScene(), 0);
    EXPECT_NE(failedScreen(), nullptr);
    EXPECT_TRUE(data->paused);
}

TEST_F(ReviveLayerTest, CloseLeadsToTheFailedScreenAtOnce) {
    ReviveLayer* revive = open();
    ASSERT_NE(revive, nullptr);
    runSeconds(2.0);
    takeSounds();
    tap(find(revive, "closeBtn"));
    EXPECT_EQ(revivesInScene(), 0);
    EXPECT_NE(failedScreen(), nullptr);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Button"});
    // Ten seconds outlast the nine of the countdown, so a surviving timer would show itself as a
    // second child.
    runSeconds(10);   // the countdown went with the overlay
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildrenCount(), 1u);
}

TEST_F(ReviveLayerTest, ButtonsWithAndWithoutAVideo) {
    GameTuning::forTests().reviveGemCost = 4;
    for (bool ready : {false, true}) {
        ads->videoReady = ready;
        ReviveLayer* revive = open();
        ASSERT_NE(revive, nullptr) << ready;
        ASSERT_TRUE(revive->videoBtn && revive->videoMiddleBtn && revive->gemBtn && revive->gemMiddleBtn);
        EXPECT_EQ(revive->videoBtn->isVisible(), !ready);
        EXPECT_EQ(revive->gemBtn->isVisible(), !ready);
        EXPECT_FALSE(revive->gemMiddleBtn->isVisible());
        EXPECT_EQ(revive->videoMiddleBtn->isVisible(), ready);
        EXPECT_EQ(revive->gemNumTxt->getString(), "4");
        EXPECT_EQ(revive->gemMiddleNumTxt->getString(), "4");
        EXPECT_FALSE(find(revive, "bgHeadImage")->isVisible());
        EXPECT_FALSE(find(revive, "gemBarNode")->isVisible());

        ads->calls.clear();
        // Without a video no button of the four does anything.
        for (Node* b : {static_cast<Node*>(revive->videoBtn), static_cast<Node*>(revive->gemBtn)})
            if (b->isVisible()) tap(b);
        // With a video ready the loop above taps nothing, as both side buttons are hidden; only
        // this tap may ask for the video.
        if (ready) tap(revive->videoMiddleBtn);
        EXPECT_EQ(contains(ads->calls, "video:video"), ready) << ready;
        EXPECT_EQ(revivesInScene(), 1);
        revive->removeFromParent();
    }
}

}  // namespace
}  // namespace overlaytest
