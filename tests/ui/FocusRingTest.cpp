// The keyboard focus: arrows to the nearest button that way, presses that
// report as taps, the back and page actions, buttons that cannot take the
// focus, and the keys it keeps from the screens behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"

using engine::KeyCode;
using engine::RefPtr;
using engine::Vec2f;
using engine::ui::Button;
using engine::ui::FocusRing;
using engine::ui::Widget;

namespace {

// Three buttons in a row at y 400 (x 200, 400, 600) and one below the middle at y 200.
class FocusRingTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        uitest::addFrame("b.png", 100, 60);
        layer = engine::Layer::create();
        scene->addChild(layer);
        const Vec2f places[] = {{200, 400}, {400, 400}, {600, 400}, {400, 200}};
        for (int i = 0; i < 4; ++i) {
            RefPtr<Button> b = Button::create("b.png", "", "", engine::ui::TextureResType::Plist);
            b->setPosition(places[i]);
            b->addTouchEventListener([this, i](engine::Ref*, Widget::TouchEventType type) {
                if (type == Widget::TouchEventType::ENDED) pressed.push_back(i);
            });
            layer->addChild(b);
            buttons.push_back(b.get());
        }
        ring = FocusRing::attach(layer.get(), {buttons[0], buttons[1], buttons[2], buttons[3]});
        ASSERT_TRUE(ring);
        ring->setBack([this] { ++backs; });
        ring->setPage([this](int step) { pages.push_back(step); });
        testkit::runFrames(1);
    }
    static void key(KeyCode k) {
        uitest::dispatcher()->handleKeyPressed(k);
        uitest::dispatcher()->handleKeyReleased(k);
    }
    int focused() const {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (ring->getFocus() == buttons[i]) return int(i);
        return -1;
    }

    RefPtr<engine::Layer> layer;
    std::vector<Button*> buttons;
    RefPtr<FocusRing> ring;
    std::vector<int> pressed;
    std::vector<int> pages;
    int backs = 0;
};

TEST_F(FocusRingTest, ArrowsMoveToTheNearestButtonThatWay) {
    EXPECT_EQ(focused(), 0) << "the first button has the focus from the start";
    struct Step {
        KeyCode key;
        int focus;
    };
    const Step steps[] = {{KeyCode::Right, 1}, {KeyCode::Right, 2}, {KeyCode::Down, 3}, {KeyCode::Up, 1},
                          {KeyCode::Left, 0},  {KeyCode::Down, 3},  {KeyCode::Tab, 0},  {KeyCode::Up, 0}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focused(), s.focus) << engine::keyCodeName(s.key);
    }
    EXPECT_TRUE(pressed.empty());
}

// A pad on a menu: the d-pad moves, A and Start press, Back goes back, B and X do nothing.
TEST_F(FocusRingTest, APadMovesPressesAndGoesBack) {
    for (KeyCode k : {KeyCode::PadRight, KeyCode::PadDown, KeyCode::PadB, KeyCode::PadX}) key(k);
    EXPECT_EQ(focused(), 3);
    key(KeyCode::PadA);
    key(KeyCode::PadUp);
    key(KeyCode::PadLeft);
    key(KeyCode::PadStart);
    EXPECT_EQ(pressed, (std::vector<int>{3, 0}));
    key(KeyCode::PadBack);
    EXPECT_EQ(backs, 1);
}

TEST_F(FocusRingTest, EnterSpaceAndPausePressTheFocusedButtonAsATap) {
    key(KeyCode::Enter);
    key(KeyCode::Right);
    key(KeyCode::Space);
    key(KeyCode::Down);
    key(KeyCode::Pause);
    EXPECT_EQ(pressed, (std::vector<int>{0, 1, 3}));
    key(KeyCode::Escape);
    EXPECT_EQ(backs, 1);
}

TEST_F(FocusRingTest, HiddenAndDisabledButtonsAreSteppedOver) {
    buttons[1]->setEnabled(false);
    key(KeyCode::Right);
    EXPECT_EQ(focused(), 2);
    buttons[2]->setVisible(false);
    key(KeyCode::Enter);   // the focus went away: the press only brings it back
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(focused(), 0);
    key(KeyCode::Right);   // down and right is right enough
    EXPECT_EQ(focused(), 3);
    key(KeyCode::Up);
    buttons[3]->setVisible(false);
    key(KeyCode::Right);   // nothing further right: the page turns
    EXPECT_EQ(focused(), 0);
    key(KeyCode::Left);
    key(KeyCode::PageDown);
    key(KeyCode::PageUp);
    EXPECT_EQ(pages, (std::vector<int>{1, -1, 1, -1}));
    // Up and down with nothing that way do not turn pages.
    key(KeyCode::Up);
    EXPECT_EQ(pages.size(), 4u);
}

TEST_F(FocusRingTest, KeepsKeyPressesFromTheScreensBehindButNotReleases) {
    RefPtr<engine::Node> behind = engine::Node::create();
    scene->addChild(behind, -1);
    std::string heard;
    auto l = engine::EventListenerKeyboard::create();
    l->onKeyPressed = [&heard](KeyCode, void*) { heard += "P"; };
    l->onKeyReleased = [&heard](KeyCode, void*) { heard += "R"; };
    uitest::dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), behind.get());
    key(KeyCode::Left);
    EXPECT_EQ(heard, "R");
    // Without the ring's screen the keys go through again.
    layer->removeFromParent();
    key(KeyCode::Left);
    EXPECT_EQ(heard, "RPR");
}

TEST_F(FocusRingTest, TheFrameHidesWhileThePlayerUsesTouch) {
    testkit::runFrames(1);
    auto frameShown = [this] {
        for (const auto& child : ring->getChildren())
            if (child->isVisible()) return true;
        return false;
    };
    EXPECT_TRUE(frameShown());
    uitest::dispatcher()->handleTouchBegan(1, Vec2f(900, 50));
    uitest::dispatcher()->handleTouchEnded(1, Vec2f(900, 50));
    testkit::runFrames(1);
    EXPECT_FALSE(frameShown());
    key(KeyCode::Down);
    testkit::runFrames(1);
    EXPECT_TRUE(frameShown());
}

}  // namespace
