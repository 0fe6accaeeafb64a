// The player's notices: a notice posted while a screen runs waits for the
// next screen to come up (the end of its fade), shows once however often it
// was posted, and goes by itself.
#include "ScreensTestKit.h"

#include "app/LevelSelectScene.h"
#include "app/NotiLayer.h"
#include "app/PlayerNotice.h"
#include "engine/media/Label.h"

namespace screenstest {
namespace {

class NoticeTest : public ScreensTest {
protected:
    void TearDown() override {
        PlayerNotice::resetForTests();
        ScreensTest::TearDown();
    }
    static Node* notice() {
        Node* layer = Director::getInstance()->getNotificationNode();
        return layer ? layer->getChildByTag(NotiLayer::kNoticeTag) : nullptr;
    }
    static std::string noticeText() {
        if (Node* n = notice())
            for (const auto& child : n->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        return {};
    }
};

TEST_F(NoticeTest, ANoticeWaitsForTheNextScreenShowsOnceAndGoes) {
    PlayerNotice::resetForTests();
    start(LevelSelectScene::createScene());
    settle();
    const std::string text = "Your progress cannot be saved: the disk is full.";
    PlayerNotice::post(text);
    PlayerNotice::post(text);   // a failure on every coin is one notice
    runFrames(30);
    EXPECT_EQ(notice(), nullptr) << "not over the screen being played";

    Director::getInstance()->replaceScene(LevelSelectScene::createScene().get());
    runFrames(30);
    EXPECT_EQ(notice(), nullptr) << "not in the middle of the fade";
    runFrames(40);
    EXPECT_EQ(noticeText(), text);

    runFrames(int(NotiLayer::kNoticeSeconds * 60) + 2);
    EXPECT_EQ(notice(), nullptr);
    PlayerNotice::post(text);
    EXPECT_TRUE(PlayerNotice::takePending().empty()) << "shown once a run";
}

}  // namespace
}  // namespace screenstest
