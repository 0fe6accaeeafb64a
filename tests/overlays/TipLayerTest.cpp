// The tip dialog's forms and its buttons.
#include "OverlayTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/TipLayer.h"

namespace overlaytest {
namespace {

// Builds tip dialogs directly with TipLayer::make and checks which parts a set of flags shows and
// what pressing a button does. The two callbacks given to a tip write "yes" or "no" into the
// shared actions list, so a test taps a button by name and then compares that list and looks
// whether the tip is still in the scene. One test covers the flags, one the buttons, and one a tip
// that was given no second callback.
class TipLayerTest : public OverlayTest {
protected:
    // With withNo false, onNo stays an empty std::function, which is how a tip without a close
    // action is made. Once this returns, the scene's reference is what keeps the tip alive, so the
    // raw pointer is good until the tip is removed. Null if the tip could not be made.
    TipLayer* make(bool twoButtons, bool hideClose, bool showStar, bool showHeartNote, bool withNo = true) {
        std::function<void()> onNo;
        if (withNo) onNo = [this] { actions.push_back("no"); };
        RefPtr<TipLayer> tip = TipLayer::make("Hello there", [this] { actions.push_back("yes"); }, onNo, twoButtons,
                                              hideClose, "Sure", "Later", showStar, showHeartNote);
        if (!tip) return nullptr;
        scene->addChild(tip.get());
        return tip.get();
    }
    // A missing node fails the test under its name and then counts as hidden, so it is never
    // dereferenced.
    bool shown(TipLayer* tip, const char* name) const {
        Node* n = find(tip->rateNode, name);
        EXPECT_NE(n, nullptr) << name;
        return n && n->isVisible();
    }
    // Compares addresses only and does not touch the node asked about.
    bool inScene(Node* node) const {
        for (const auto& child : scene->getChildren())
            if (child.get() == node) return true;
        return false;
    }
    std::vector<std::string> actions;
};

TEST_F(TipLayerTest, Forms) {
    // Four of the sixteen combinations, chosen so that a flag appears both on and off. The first
    // and last rows show the star with and without the heart note, so neither implies the other.
    struct Case { bool twoButtons, hideClose, showStar, showHeartNote; };
    const Case cases[] = {
        {false, false, true, true},
        {true, false, false, false},
        {false, true, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.twoButtons << c.hideClose << c.showStar << c.showHeartNote);
        takeNotes();
        TipLayer* tip = make(c.twoButtons, c.hideClose, c.showStar, c.showHeartNote);
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(contains(takeNotes(), "screen:TipLayer"));
        EXPECT_EQ(shown(tip, "confirmBtn"), !c.twoButtons);
        EXPECT_EQ(shown(tip, "yesBtn"), c.twoButtons);
        EXPECT_EQ(shown(tip, "noBtn"), c.twoButtons);
        EXPECT_EQ(shown(tip, "closeBtn"), !c.hideClose);
        EXPECT_EQ(shown(tip, "closexSp"), !c.hideClose);
        EXPECT_EQ(shown(tip, "starSp"), c.showStar);
        EXPECT_EQ(shown(tip, "textHeartNode"), c.showHeartNote);
        // The heart note takes the place of the text, which is why the string is compared only in
        // the rows that show it.
        EXPECT_EQ(shown(tip, "contentTxt"), !c.showHeartNote);
        auto* text = dynamic_cast<ui::Text*>(find(tip->rateNode, "contentTxt"));
        ASSERT_NE(text, nullptr);
        if (!c.showHeartNote) {
            EXPECT_EQ(text->getString(), "Hello there");
        }
        // Titles are set on hidden buttons too: confirm and yes share the first caption, whichever
        // form is shown.
        EXPECT_EQ(dynamic_cast<ui::Button*>(find(tip->rateNode, "confirmBtn"))->getTitleText(), "Sure");
        EXPECT_EQ(dynamic_cast<ui::Button*>(find(tip->rateNode, "yesBtn"))->getTitleText(), "Sure");
        EXPECT_EQ(dynamic_cast<ui::Button*>(find(tip->rateNode, "noBtn"))->getTitleText(), "Later");
        tip->removeFromParent();
    }
}

TEST_F(TipLayerTest, EachButtonRunsItsActionAndCloses) {
    // The close button depends on the form: with two buttons it runs nothing, with one it runs the
    // "no" action.
    struct Case { bool twoButtons; const char* button; std::vector<std::string> actions; };
    const Case cases[] = {
        {true, "yesBtn", {"yes"}},
        {true, "noBtn", {"no"}},
        {true, "closeBtn", {}},
        {false, "confirmBtn", {"yes"}},
        {false, "closeBtn", {"no"}},
    };
    for (const Case& c : cases) {
        actions.clear();
        TipLayer* tip = make(c.twoButtons, false, false, false);
        ASSERT_NE(tip, nullptr);
        // Closing drops the scene's reference; this one keeps the object alive for the check that
        // follows.
        RefPtr<TipLayer> keep(tip);
        takeSounds();
        tap(find(tip->rateNode, c.button));
        EXPECT_EQ(actions, c.actions) << c.button;
        EXPECT_FALSE(inScene(tip)) << c.button;
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"Button"}) << c.button;
    }
}

TEST_F(TipLayerTest, SingleButtonTipWithoutCloseActionCannotBeClosed) {
    TipLayer* tip = make(false, false, false, false, /*withNo=*/false);
    ASSERT_NE(tip, nullptr);
    // With no action to run, the close button leaves the tip in place; the confirm button
    // afterwards shows that it still responds.
    tap(find(tip->rateNode, "closeBtn"));
    EXPECT_TRUE(inScene(tip));
    EXPECT_TRUE(actions.empty());
    tap(find(tip->rateNode, "confirmBtn"));
    EXPECT_EQ(actions, std::vector<std::string>{"yes"});
    EXPECT_FALSE(inScene(tip));
}

}  // namespace
}  // namespace overlaytest
