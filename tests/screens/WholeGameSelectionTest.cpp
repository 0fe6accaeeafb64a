// The end of the game as the selection shows it: every level won through
// the play scene's own finish, with a different set of gems found in each,
// leaves all seventy levels open on the seven pages, each with the gem
// marks of the gems its win stored; winning the last level brings the
// ending instead of a result.
#include "ScreensTestKit.h"

#include "app/ConScene.h"
#include "app/LevelSelectScene.h"
#include "engine/ui/FocusRing.h"
#include "app/StageScene.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "play/GameScene.h"
#include "kit/TestKit.h"

namespace screenstest {
namespace {

constexpr int kLevels = 70, kPages = 7, kPerPage = 10;

// The gems found in level n: all eight ways of three gems, in turn.
std::array<bool, 3> gemsOf(int n) { return {(n & 1) != 0, (n & 2) != 0, (n & 4) != 0}; }

class WholeGameSelectionTest : public ScreensTest {
protected:
    std::vector<int> fixtureLevels() const override {
        std::vector<int> all;
        for (int n = 0; n <= kLevels; ++n) all.push_back(n);
        return all;
    }
};

TEST_F(WholeGameSelectionTest, WinningEveryLevelOpensAllSevenPagesWithTheGemsFound) {
    for (int n = 1; n <= kLevels; ++n) {
        Director::getInstance()->resetForTests();
        start(GameScene::createScene(n));
        GameScene* play = GameScene::inScene(running());
        ASSERT_NE(play, nullptr) << "level " << n;
        runFrames(2);
        data->levelGemFound = gemsOf(n);
        play->finish(0, "");
        settle();
        if (n < kLevels) {
            EXPECT_NE(screen<StageScene>(), nullptr) << "level " << n << " won shows its result";
        } else {
            EXPECT_NE(screen<ConScene>(), nullptr) << "the last level won shows the ending";
            EXPECT_EQ(screen<StageScene>(), nullptr);
        }
    }

    // A new run reads it all back from the store.
    Director::getInstance()->resetForTests();
    data = testkit::freshData();
    start(LevelSelectScene::createScene());
    auto* selection = screen<LevelSelectScene>();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->pageView->getPages().size(), size_t(kPages));
    for (int page = 0; page < kPages; ++page) {
        std::vector<int> shown;
        for (Node* node : ui::FocusRing::buttonsIn(selection->pageView->getPage(page))) {
            auto* button = node->getName() == "levelBtn" ? dynamic_cast<ui::Button*>(node) : nullptr;
            auto* text = button ? button->getChildByName<ui::Text>("levelTxt") : nullptr;
            if (!text) continue;
            const int n = std::stoi(text->getString());
            shown.push_back(n);
            EXPECT_TRUE(button->isEnabled()) << "level " << n << " is open";
            const std::array<bool, 3> gems = gemsOf(n);
            for (int g = 0; g < 3; ++g) {
                const std::string mark = "gem" + std::to_string(g + 1) + "Sp";
                const std::string blank = "gemBlank" + std::to_string(g + 1) + "Sp";
                ASSERT_NE(button->getChildByName(mark), nullptr) << n;
                EXPECT_EQ(button->getChildByName(mark)->isVisible(), gems[size_t(g)]) << "level " << n << " " << mark;
                EXPECT_TRUE(button->getChildByName(blank)->isVisible()) << "level " << n << " " << blank;
            }
        }
        std::vector<int> expected;
        for (int i = 1; i <= kPerPage; ++i) expected.push_back(page * kPerPage + i);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected) << "page " << page + 1;
    }
}

}  // namespace
}  // namespace screenstest
