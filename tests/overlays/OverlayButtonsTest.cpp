// Where the buttons of the result screen and the pause overlay lead: the
// intro of the same level (retry), the level selection, the intro of the next.
#include "OverlayTestKit.h"
#include "app/LevelSelectScene.h"
#include "app/PreScene.h"
#include "app/StageScene.h"
#include "play/PauseLayer.h"

namespace overlaytest {
namespace {

class OverlayButtonsTest : public OverlayTest {
protected:
    template <class T>
    static T* screenOf(Scene* s) {
        if (!s) return nullptr;
        for (const auto& child : s->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) return t;
        return nullptr;
    }
    // Taps the named button of the overlay; answers the scene the director now fades to.
    Scene* press(Node* overlay, const std::string& button) {
        tap(find(overlay, button));
        Director* d = Director::getInstance();
        return d->isInTransition() ? d->getRunningScene() : nullptr;
    }
    Node* openPause() {
        data->gamePause(true);
        RefPtr<PauseLayer> layer = PauseLayer::create();
        if (!layer) return nullptr;
        scene->addChild(layer.get(), 100000);
        return layer.get();
    }
};

TEST_F(OverlayButtonsTest, ResultScreenButtons) {
    struct Case { const char* button; int introLevel; bool selection; };
    const Case cases[] = {
        {"retryBtn", 12, false},
        {"nextBtn", 13, false},
        {"levelsBtn", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Director::getInstance()->resetForTests();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        data->setCurrentLevelNum(12);
        data->showStage(kStageCompleted);
        Node* stage = deathOverlay();
        ASSERT_NE(stage, nullptr);
        runSeconds(0.8);   // the buttons have popped in
        takeNotes();
        Scene* next = press(stage, c.button);
        ASSERT_NE(next, nullptr);
        if (c.selection) {
            EXPECT_NE(screenOf<LevelSelectScene>(next), nullptr);
            EXPECT_TRUE(contains(takeNotes(), "scene:LevelSelectScene"));
        } else {
            PreScene* intro = screenOf<PreScene>(next);
            ASSERT_NE(intro, nullptr);
            EXPECT_EQ(intro->levelNum, c.introLevel);
        }
    }
}

TEST_F(OverlayButtonsTest, PauseRetryAndLevels) {
    data->setCurrentLevelNum(7);
    data->setBloodNum(1);
    data->setCoinNum(33);
    Node* pause = openPause();
    ASSERT_NE(pause, nullptr);
    Scene* intro = press(pause, "retryBtn");
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(screenOf<PreScene>(intro), nullptr);
    EXPECT_EQ(screenOf<PreScene>(intro)->levelNum, 7);
    EXPECT_EQ(data->bloodNum, 1);   // a retry keeps what the run has
    EXPECT_EQ(data->coinNum, 33);

    Director::getInstance()->resetForTests();
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene.get());
    pause = openPause();
    ASSERT_NE(pause, nullptr);
    Scene* selection = press(pause, "levelsBtn");
    ASSERT_NE(selection, nullptr);
    EXPECT_NE(screenOf<LevelSelectScene>(selection), nullptr);
}

}  // namespace
}  // namespace overlaytest
