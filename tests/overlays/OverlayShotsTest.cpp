// Headless pictures of every overlay over a bright backdrop, written to
// BUILD/test_output/overlays/ for a look; each also checks that the veil (or
// the tutorial's dark layer) darkens the play beneath and leaves its window.
#include <filesystem>

#include "OverlayTestKit.h"
#include "app/StageScene.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "play/PauseLayer.h"
#include "play/ReviveLayer.h"
#include "play/TipLayer.h"
#include "play/TutorialLayer.h"
#include "platform/OffscreenRenderDevice.h"
#include "platform/Screenshot.h"

namespace overlaytest {
namespace {

namespace fs = std::filesystem;

const Color4B kBackdrop{240, 180, 60, 255};

class OverlayShotsTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        if (IsSkipped()) return;
        device = platform::OffscreenRenderDevice::create(1136, 640);
        ASSERT_TRUE(device);
        renderer = std::make_unique<Renderer>(device.get());
        scene->addChild(LayerColor::create(kBackdrop).get());
        // Something with edges under the veil, like the level would be.
        for (int i = 0; i < 6; ++i) {
            auto block = LayerColor::create(Color4B{40, 120, uint8_t(80 + 30 * i), 255}, 120, 90);
            block->setPosition(float(40 + 180 * i), 40);
            scene->addChild(block.get());
        }
    }
    void TearDown() override {
        renderer.reset();
        device.reset();
        OverlayTest::TearDown();
    }

    // Draws the running scene and saves it; answers the pixel at (x, y) from the top-left.
    Color4B shoot(const std::string& name, int x = 4, int y = 4) {
        Director::getInstance()->drawScene(*renderer);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(device->readPixels(rgba, w, h));
        const fs::path dir = fs::path(BROLT_BINARY_DIR) / "test_output" / "overlays";
        fs::create_directories(dir);
        EXPECT_TRUE(platform::Screenshot::savePng((dir / (name + ".png")).string(), rgba, w, h));
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // The backdrop under a black veil of the given alpha.
    static bool veiled(Color4B c, int alpha) {
        auto near = [alpha](uint8_t got, uint8_t base) {
            return std::abs(int(got) - int(base) * (255 - alpha) / 255) <= 2;
        };
        return near(c.r, kBackdrop.r) && near(c.g, kBackdrop.g) && near(c.b, kBackdrop.b);
    }

    std::unique_ptr<platform::OffscreenRenderDevice> device;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(OverlayShotsTest, ResultScreens) {
    const char* names[] = {"stage_first_completed", "stage_completed", "stage_time_up", "stage_failed"};
    for (StageType type : {kStageFirstCompleted, kStageCompleted, kStageTimeUp, kStageFailed}) {
        data->setCurrentLevelNum(2);   // no rating tip: the bare screen
        data->levelGemFound = {true, false, true};
        data->showStage(type);
        runSeconds(1.0);   // the layout's pop-in and the hero's bounce are over
        EXPECT_TRUE(veiled(shoot(names[type]), 200)) << names[type];
        deathOverlay()->removeFromParent();
    }
}

TEST_F(OverlayShotsTest, RatingTip) {
    data->setCurrentLevelNum(3);
    data->showStage(kStageFirstCompleted);
    runSeconds(1.0);
    // Two veils: the result screen's and the tip's.
    const Color4B corner = shoot("stage_rating_tip");
    EXPECT_LT(corner.r, 15);
    // Rate: the tip goes, the lives reward rises over the result screen.
    Node* rate = nullptr;
    for (const auto& child : deathOverlay()->getChildren())
        if (Node* b = find(child.get(), "confirmBtn")) rate = b;
    ASSERT_NE(rate, nullptr);
    tap(rate);
    runSeconds(0.5);
    shoot("stage_lives_reward");
}

TEST_F(OverlayShotsTest, PauseOverlay) {
    data->gamePause(true);
    scene->addChild(PauseLayer::create().get(), 100000);
    runFrames(2);
    EXPECT_TRUE(veiled(shoot("pause"), 200));
    data->setPlaySound(false);
    data->setPlayMusic(false);
    scene->removeChild(scene->getChildren().back().get());
    scene->addChild(PauseLayer::create().get(), 100000);
    shoot("pause_switches_off");
}

TEST_F(OverlayShotsTest, ReviveOverlay) {
    for (bool ready : {false, true}) {
        ads->videoReady = ready;
        data->showRevive();
        runSeconds(3.1);
        EXPECT_TRUE(veiled(shoot(ready ? "revive_video" : "revive_no_video"), 200));
        deathOverlay()->removeFromParent();
    }
}

TEST_F(OverlayShotsTest, TutorialSteps) {
    data->rightBtnPos = Vec2f(228, 88);
    data->jumpBtnPos = Vec2f(900, 88);
    data->fireBtnPos = Vec2f(1040, 88);
    RefPtr<TutorialLayer> tutorial = TutorialLayer::create();
    ASSERT_TRUE(tutorial);
    scene->addChild(tutorial.get(), 5);
    events()->dispatchCustomEvent("MSG_SHOW_TUTORIAL");
    runSeconds(0.5);
    // Dark everywhere but in the window over the move buttons.
    EXPECT_TRUE(veiled(shoot("tutorial_1", 600, 100), 220));
    EXPECT_EQ(shoot("tutorial_1", 190, 640 - 88).r, kBackdrop.r);
    tapAt({600, 500});
    runSeconds(0.7);
    EXPECT_EQ(shoot("tutorial_2", 1100, 640 - 88).r, kBackdrop.r);
    tapAt({600, 500});
    runSeconds(0.7);
    EXPECT_TRUE(veiled(shoot("tutorial_3", 900, 640 - 88), 220));
}

TEST_F(OverlayShotsTest, TwoButtonTip) {
    RefPtr<TipLayer> tip = TipLayer::make("Do you want to leave the level and lose this run?", nullptr, nullptr, true,
                                          false, "Yes", "No", false, false);
    ASSERT_TRUE(tip);
    scene->addChild(tip.get());
    EXPECT_TRUE(veiled(shoot("tip_two_buttons"), 200));
}

}  // namespace
}  // namespace overlaytest
