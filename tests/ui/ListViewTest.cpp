// List view: items copied from a model, stacked with margins, dragged with
// or without bounce; and copies of whole lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"

using engine::RefPtr;
using engine::SizeF;
using engine::Vec2f;
using engine::ui::Button;
using engine::ui::ListView;
using engine::ui::Panel;
using engine::ui::TextureResType;
using engine::ui::Widget;

namespace {

// A 150 x 200 list at (20, 0); items are 100 x 50 panels holding a button "icon".
class ListViewTest : public uitest::UiFixture {
protected:
    // The frame is registered before the button is made, because the button asks for
    // "icon_shape.png" by name. The model is handed over last, once it holds its named button and
    // click handler, so every copy made in a test starts from the finished panel.
    void SetUp() override {
        UiFixture::SetUp();
        uitest::addFrame("icon_shape.png", 100, 50);
        list = ListView::create();
        list->setContentSize(SizeF(150, 200));
        list->setPosition(20, 0);
        list->setItemsMargin(20);
        model = Panel::create();
        model->setContentSize(SizeF(100, 50));
        RefPtr<Button> icon = Button::create("icon_shape.png", "icon_shape.png", "icon_shape.png",
                                             TextureResType::Plist);
        icon->setName("icon");
        icon->setPosition(50, 25);
        // One handler serves the model and its copies. The sender is the button that was clicked,
        // so its tag tells which copy answered.
        icon->addClickEventListener([this](engine::Ref* sender) {
            taps.push_back(static_cast<engine::Node*>(sender)->getTag());
        });
        model->addChild(icon);
        list->setItemModel(model);
        scene->addChild(list);
    }

    // Finds the button by name inside the item, so it depends on the copy keeping the name set on
    // the model. The pointer is borrowed from the item.
    Button* icon(int item) const { return list->getItem(item)->getChildByName<Button>("icon"); }

    // Starts in the middle of the list (x 20 + 75) and moves by equal shares of dy; a positive dy
    // raises the scroll offset. With frames at 0 all moves fall into one frame, which makes a
    // flick. No frames run after the release, so a caller can still read the offset as it was at
    // that moment.
    void drag(float dy, int steps, int frames) {
        Vec2f at{95, 100};
        touchDown(at);
        for (int i = 1; i <= steps; ++i) {
            testkit::runFrames(frames);
            touchMove(at + Vec2f(0, dy * float(i) / float(steps)));
        }
        touchUp(at + Vec2f(0, dy));
    }

    RefPtr<ListView> list;
    RefPtr<Panel> model;
    std::vector<int> taps;
};

TEST_F(ListViewTest, DefaultItemsAreIndependentCopiesOfTheModel) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(list->pushBackDefaultItem());
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(model->getParent(), nullptr);   // the model itself is never shown
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(icon(i), nullptr);
        EXPECT_NE(list->getItem(i), model.get());
        EXPECT_EQ(list->getItem(i)->getContentSize(), SizeF(100, 50));
        EXPECT_EQ(icon(i)->getContentSize(), SizeF(100, 50));
        // Tags are set after copying, so a tag that turned up on the model would mean the two
        // share a button.
        icon(i)->setTag(10 + i);
    }
    EXPECT_NE(icon(0), icon(1));
    EXPECT_EQ(model->getChildByName<Button>("icon")->getTag(), -1);

    // Each copy carries the model's handler and answers for itself.
    touchDown({95, 95});
    // Item 1 spans y 80..130 (200 - 50 - 20 - 50 = 80), so the touch at y 95 lands on its button,
    // tagged 11.
    touchUp({95, 95});
    EXPECT_EQ(taps, std::vector<int>{11});
}

TEST_F(ListViewTest, ItemsStackFromTheTopWithTheMargin) {
    // Gravity moves only x. The list is 150 wide and an item 100, which leaves 50 spare: 25 when
    // centred, 0 at the left, 50 at the right.
    struct Case {
        ListView::Gravity gravity;
        float x;
    } cases[] = {{ListView::Gravity::CENTER_HORIZONTAL, 25}, {ListView::Gravity::LEFT, 0},
                 {ListView::Gravity::RIGHT, 50}};
    for (int i = 0; i < 3; ++i) list->pushBackDefaultItem();
    for (const Case& c : cases) {
        list->setGravity(c.gravity);
        // 3 x 50 + 2 x 20 = 190 fits in 200: the first item's top is the list's top.
        const float ys[] = {150, 80, 10};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(list->getItem(i)->getPosition(), Vec2f(c.x, ys[i])) << i;
    }
    EXPECT_FLOAT_EQ(list->getMaxScroll(), 0);
    list->setItemsMargin(0);
    // Without margins the third item sits at 200 - 3 x 50 = 50. No frame runs in between, so the
    // new layout has to show on the next read.
    EXPECT_EQ(list->getItem(2)->getPosition().y, 50);
    // The old second item becomes item 0 and moves up into the freed place at the top.
    list->removeItem(0);
    EXPECT_EQ(list->getItem(0)->getPosition().y, 150);
}

TEST_F(ListViewTest, DragScrollsAndBounceSpringsBack) {
    for (int i = 0; i < 6; ++i) list->pushBackDefaultItem();   // 6 x 50 + 5 x 20 = 400
    EXPECT_FLOAT_EQ(list->getMaxScroll(), 200);
    struct Case {
        bool bounce;
        float dy;
        float duringDrag, settled;
    } cases[] = {
        {false, 100, 100, 100},    // up: later items come into view
        {true, 100, 100, 100},
        {false, -80, 0, 0},        // down from the top: held at the end
        {true, -80, -40, 0},       // pulled at half speed, then back
        {true, 300, 250, 200},     // past the bottom: 200 + half of the 100 beyond
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bounce " << c.bounce << " dy " << c.dy);
        list->setBounceEnabled(c.bounce);
        // Every case measures from offset 0, whatever the case before it left behind.
        list->jumpToTop();
        touchDown({95, 100});
        for (int i = 1; i <= 10; ++i) {
            testkit::runFrames(6);
            touchMove({95, 100 + c.dy * float(i) / 10.0f});
        }
        EXPECT_NEAR(list->getScrollOffset(), c.duringDrag, 0.01f);
        testkit::runFrames(12);   // held still before letting go: no glide
        touchUp({95, 100 + c.dy});
        testkit::runFrames(60);
        EXPECT_NEAR(list->getScrollOffset(), c.settled, 3.0f);
        // The tolerance above would accept 203 or -3; these two bounds make sure nothing stays
        // pulled past an end.
        EXPECT_GE(list->getScrollOffset(), 0.0f);
        EXPECT_LE(list->getScrollOffset(), 200.0f);
    }
}

TEST_F(ListViewTest, AFlickGlidesOnAndStopsAtTheEnd) {
    for (int i = 0; i < 6; ++i) list->pushBackDefaultItem();
    list->setBounceEnabled(false);
    // Two moves of 30 with no frame between them.
    drag(60, 2, 0);   // fast
    const float atRelease = list->getScrollOffset();
    testkit::runFrames(5);
    EXPECT_GT(list->getScrollOffset(), atRelease);
    testkit::runFrames(240);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 200);   // stopped by the end, not beyond
}

TEST_F(ListViewTest, DraggingAnItemCancelsItsTap) {
    for (int i = 0; i < 6; ++i) list->pushBackDefaultItem();
    // The finger goes down on item 1's button (y 80..130) and lifts at y 160. The item has
    // scrolled along by then, so the finger is still over the button: the drag itself has to
    // cancel the tap, not leaving the button.
    drag(60, 6, 2);
    EXPECT_TRUE(taps.empty());
    EXPECT_GT(list->getScrollOffset(), 50);
}

TEST_F(ListViewTest, CloneCopiesSettingsModelAndItems) {
    list->setBounceEnabled(true);
    list->pushBackDefaultItem();
    list->pushBackDefaultItem();
    RefPtr<Widget> copy = list->clone();
    // The clone comes back as a plain Widget, so the cast checks that its real type survived.
    auto* other = dynamic_cast<ListView*>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getContentSize(), SizeF(150, 200));
    EXPECT_TRUE(other->isBounceEnabled());
    EXPECT_FLOAT_EQ(other->getItemsMargin(), 20);
    ASSERT_EQ(other->getItems().size(), 2u);
    EXPECT_NE(other->getItem(0), list->getItem(0));
    ASSERT_NE(other->getItemModel(), nullptr);
    // The copy can build items from its own model setting, and the third item must not show up in
    // the original list.
    EXPECT_TRUE(other->pushBackDefaultItem());
    EXPECT_EQ(other->getItems().size(), 3u);
    EXPECT_EQ(list->getItems().size(), 2u);
}

TEST_F(ListViewTest, WithoutAModelNothingIsAdded) {
    list->setItemModel(nullptr);
    EXPECT_FALSE(list->pushBackDefaultItem());
    EXPECT_TRUE(list->getItems().empty());
}

}  // namespace
