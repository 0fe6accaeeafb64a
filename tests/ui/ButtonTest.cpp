// Buttons: touch events and their order, the pressed and disabled pictures,
// swallowing, and which touches a button never sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"

using engine::RefPtr;
using engine::Vec2f;
using engine::ui::Button;
using engine::ui::TextureResType;
using engine::ui::Widget;

namespace {

// A 100 x 40 button centred at (300, 200): its box is x 250..350, y 180..220.
class ButtonTest : public uitest::UiFixture {
protected:
    // The base SetUp comes first because the scene used below belongs to it. The frames are
    // registered next, before Button::create looks them up by name under the Plist type.
    void SetUp() override {
        UiFixture::SetUp();
        uitest::addFrame("btn/normal.png", 100, 40);
        uitest::addFrame("btn/pressed.png", 100, 40);
        uitest::addFrame("btn/disabled.png", 100, 40);
        button = Button::create("btn/normal.png", "btn/pressed.png", "btn/disabled.png", TextureResType::Plist);
        // A fatal failure here makes googletest skip the test body, so the tests can use button
        // without checking it again.
        ASSERT_TRUE(button);
        button->setPosition(300, 200);
        // Each event adds one letter to events, so a whole touch reads as a short string such as
        // "BME". The letter is picked by the numeric value of the event type, which ties the table
        // to the enum's order: began 0, moved 1, ended 2, canceled 3.
        button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            lastSender = sender;
            static const char kLetters[] = {'B', 'M', 'E', 'C'};
            events += kLetters[int(type)];
        });
        // Clicks are counted apart from the letters, so a test can tell a finished tap from a
        // touch that only began or was canceled.
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
    }

    // A listener behind the button that counts the touches it is offered.
    void addBackgroundListener() {
        // Z order -1 puts the node behind the button, so the button is asked first and this
        // listener hears only what the button lets through.
        background = engine::Node::create();
        scene->addChild(background, -1);
        auto l = engine::EventListenerTouchOneByOne::create();
        // Answering true claims the touch; the count goes up once for each touch offered, however
        // it goes on.
        l->onTouchBegan = [this](engine::Touch*, void*) {
            ++backgroundBegan;
            return true;
        };
        uitest::dispatcher()->addEventListenerWithSceneGraphPriority(l, background);
    }

    // The fixture holds its own reference, so a test may take the button out of its parent and add
    // it elsewhere without losing it.
    RefPtr<Button> button;
    RefPtr<engine::Node> background;
    std::string events;
    // Kept only to compare addresses; it stays null until the first event and afterwards keeps the
    // sender of the latest one.
    engine::Ref* lastSender = nullptr;
    int clicks = 0;
    int backgroundBegan = 0;
};

struct TouchStep {
    char kind;   // d(own), m(ove), u(p), c(ancel by the system)
    Vec2f at;
};

// One row is a whole touch from down to up or cancel. The expected letters are compared as a full
// string, so an extra, missing or misplaced event fails the row.
struct SequenceCase {
    const char* name;
    std::vector<TouchStep> steps;
    const char* events;   // B(egan) M(oved) E(nded) C(anceled)
    int clicks;
};

TEST_F(ButtonTest, TouchSequencesReportTheirEvents) {
    // The rows test the box at its edges: (250, 180) and (350, 220) still count as inside, while y
    // 221 and x 249 are outside. A move outside still reports M, and the place where the finger
    // lifts decides between E and C, even when no move came before it.
    const SequenceCase cases[] = {
        {"tap inside", {{'d', {300, 200}}, {'u', {300, 200}}}, "BE", 1},
        {"tap on the corner", {{'d', {250, 180}}, {'u', {350, 220}}}, "BE", 1},
        {"released outside", {{'d', {300, 200}}, {'m', {400, 200}}, {'u', {400, 200}}}, "BMC", 0},
        {"out and back in", {{'d', {300, 200}}, {'m', {400, 200}}, {'m', {310, 205}}, {'u', {310, 205}}}, "BMME", 1},
        {"lifted just outside", {{'d', {300, 200}}, {'u', {300, 221}}}, "BC", 0},
        {"began outside", {{'d', {249, 200}}, {'m', {300, 200}}, {'u', {300, 200}}}, "", 0},
        {"cancelled by the system", {{'d', {300, 200}}, {'c', {300, 200}}}, "BC", 0},
    };
    // All rows share one button, so the recorded letters and clicks are cleared for each row, and
    // each row has to leave the button released for the next.
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        clicks = 0;
        for (const TouchStep& s : c.steps) {
            if (s.kind == 'd') touchDown(s.at);
            if (s.kind == 'm') touchMove(s.at);
            if (s.kind == 'u') touchUp(s.at);
            if (s.kind == 'c') touchCancel(s.at);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(clicks, c.clicks);
        // The row that begins outside sends no event, so lastSender would then only tell about an
        // earlier row.
        if (!events.empty()) {
            EXPECT_EQ(lastSender, button.get());
        }
        // However the touch ended, the pressed look must be gone; a highlight left over would
        // carry into the next row.
        EXPECT_FALSE(button->isHighlighted());
    }
}

// The shown picture follows the finger, not just the down and up: x 500 lies outside 250..350 and
// brings the normal picture back, and returning to (300, 210) shows the pressed one again within
// the same touch.
TEST_F(ButtonTest, PressedPictureShowsWhileHeldInside) {
    EXPECT_EQ(button->getShownRenderer(), button->getRendererNormal());
    touchDown({300, 200});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getShownRenderer(), button->getRendererClicked());
    touchMove({500, 200});
    EXPECT_EQ(button->getShownRenderer(), button->getRendererNormal());
    touchMove({300, 210});
    EXPECT_EQ(button->getShownRenderer(), button->getRendererClicked());
    touchUp({300, 210});
    EXPECT_EQ(button->getShownRenderer(), button->getRendererNormal());
}

TEST_F(ButtonTest, SwallowDecidesWhetherListenersBehindHearTheTouch) {
    addBackgroundListener();
    struct Case {
        bool swallow;
        Vec2f at;
        int buttonBegan, behindBegan;
    } cases[] = {
        {true, {300, 200}, 1, 0},
        {false, {300, 200}, 1, 1},
        {true, {600, 200}, 0, 1},   // a touch beside the button is never the button's
    };
    // Checked before the loop, since the loop sets the flag itself in each row.
    EXPECT_TRUE(button->isSwallowTouches());   // the default
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swallow " << c.swallow << " at x " << c.at.x);
        button->setSwallowTouches(c.swallow);
        events.clear();
        backgroundBegan = 0;
        touchDown(c.at);
        touchUp(c.at);
        // Only the B letters are counted, so the E that ends the tap does not matter here.
        EXPECT_EQ(int(std::count(events.begin(), events.end(), 'B')), c.buttonBegan);
        EXPECT_EQ(backgroundBegan, c.behindBegan);
    }
}

// Disabling changes two things at once, the look and the answer to touches, and the test takes
// them apart: first both off, then both on, then only the look dimmed.
TEST_F(ButtonTest, DisabledButtonShowsItsPictureAndTakesNoTouch) {
    addBackgroundListener();
    button->setEnabled(false);
    EXPECT_FALSE(button->isBright());
    EXPECT_EQ(button->getShownRenderer(), button->getRendererDisabled());
    touchDown({300, 200});
    touchUp({300, 200});
    EXPECT_EQ(events, "");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backgroundBegan, 1);   // not claimed, so it goes on to the listener behind

    button->setEnabled(true);
    EXPECT_EQ(button->getShownRenderer(), button->getRendererNormal());
    // The string is not cleared between the steps, so the later checks also prove that the
    // disabled tap left no letter: "BE" after this tap and "BEBE" after the dimmed one.
    touchDown({300, 200});
    touchUp({300, 200});
    EXPECT_EQ(events, "BE");

    // Dim without disabling: the look changes, touches still count.
    button->setBright(false);
    EXPECT_EQ(button->getShownRenderer(), button->getRendererDisabled());
    touchDown({300, 200});
    touchUp({300, 200});
    EXPECT_EQ(events, "BEBE");
}

// The finger lifts inside the box, which would normally give E and a click. Because the button was
// disabled in between, the touch must close with exactly one C and no click, so a listener that
// saw B still gets an end to it.
TEST_F(ButtonTest, DisablingDuringAPressCancelsIt) {
    touchDown({300, 200});
    button->setEnabled(false);
    touchUp({300, 200});
    EXPECT_EQ(events, "BC");
    EXPECT_EQ(clicks, 0);
}

// An empty name means no picture for that state. The button is never added to the scene, as the
// choice of picture does not depend on it.
TEST_F(ButtonTest, WithoutADisabledPictureTheNormalOneStays) {
    RefPtr<Button> plain = Button::create("btn/normal.png", "", "", TextureResType::Plist);
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownRenderer(), plain->getRendererNormal());
}

TEST_F(ButtonTest, HiddenDetachedOrMirroredButtons) {
    // An invisible ancestor hides the button from touches.
    auto group = engine::Node::create();
    scene->addChild(group);
    // The button leaves its old parent before it joins the group. The group is given no position,
    // so the button's box stays at the same place in the scene.
    button->removeFromParent();
    group->addChild(button);
    group->setVisible(false);
    touchDown({300, 200});
    touchUp({300, 200});
    EXPECT_EQ(events, "");
    // Shown again, so that the next tap has a button to reach.
    group->setVisible(true);

    // A button that is not in the running scene hears nothing.
    RefPtr<Button> detached = Button::create("btn/normal.png", "", "", TextureResType::Plist);
    // It sits on the same spot as the fixture's button, so one tap tests both: the attached button
    // records "BE", which proves the touch was delivered, while the detached one records nothing.
    detached->setPosition(300, 200);
    std::string detachedEvents;
    detached->addTouchEventListener([&](engine::Ref*, Widget::TouchEventType) { detachedEvents += 'x'; });
    touchDown({300, 200});
    touchUp({300, 200});
    EXPECT_EQ(detachedEvents, "");
    EXPECT_EQ(events, "BE");

    // Mirrored by a negative scale (the next-page arrow): the same box still answers.
    events.clear();
    // The scale turns about the button's centre at x 300, so the box still covers 250..350 but its
    // own x runs backwards: a touch at 340 falls at 10 from the button's left edge instead of 90.
    // The hit test has to cope with the sign.
    button->setScaleX(-1);
    touchDown({340, 200});
    touchUp({340, 200});
    EXPECT_EQ(events, "BE");
}

TEST_F(ButtonTest, ContentSizeComesFromTheNormalPicture) {
    EXPECT_EQ(button->getContentSize(), engine::SizeF(100, 40));
    EXPECT_EQ(button->getNormalTextureSize(), engine::SizeF(100, 40));

    // Plain files through the search path, as the layouts' picture fix-up loads them.
    writePicture("css_pics/wide.png", 120, 30);
    button->loadTextures("css_pics/wide.png", "", "", TextureResType::Local);
    EXPECT_EQ(button->getContentSize(), engine::SizeF(120, 30));
    EXPECT_EQ(button->getNormalFileName(), "css_pics/wide.png");
    EXPECT_EQ(button->getPressedFileName(), "");

    // A larger box stretches the pictures with it.
    button->setContentSize(engine::SizeF(240, 60));
    // The scale is the new box over the picture's own size: 240 / 120 and 60 / 30 both give 2.
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScaleY(), 2.0f);

    // Failed loads answer false and log the missing name. The failed normal picture also clears
    // the old one, so the texture size checked below is zero and no longer 120 x 30.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(button->loadTextureNormal("css_pics/none.png", TextureResType::Local));
    EXPECT_FALSE(button->loadTexturePressed("no/such/frame.png", TextureResType::Plist));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("css_pics/none.png"), std::string::npos) << err;
    EXPECT_NE(err.find("no/such/frame.png"), std::string::npos) << err;
    EXPECT_EQ(button->getNormalTextureSize(), engine::SizeF());
}

// Text alone creates no label; it is kept until a font arrives and then shown. The label's
// position (50, 20) is the middle of the 100 x 40 box in the button's own coordinates.
TEST_F(ButtonTest, TitleNeedsTextAndFont) {
    button->setTitleText("Start");
    EXPECT_EQ(button->getTitleRenderer(), nullptr);
    const std::string font = uitest::fontFile();
    if (font.empty()) GTEST_SKIP() << "no TrueType font installed";
    button->setTitleFontSize(30);
    button->setTitleFontName(font);
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    EXPECT_EQ(button->getTitleRenderer()->getString(), "Start");
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getFontSize(), 30.0f);
    EXPECT_EQ(button->getTitleRenderer()->getPosition(), Vec2f(50, 20));
    button->setTitleText("Go");
    EXPECT_EQ(button->getTitleRenderer()->getString(), "Go");
}

// A title never runs past its button: a long one is drawn smaller, to the
// room between the rounded ends; a short one keeps its size, also after a
// long one, a bigger font or a resize.
TEST_F(ButtonTest, ATitleIsShrunkToFitTheButton) {
    const std::string font = uitest::fontFile();
    if (font.empty()) GTEST_SKIP() << "no TrueType font installed";
    button->setTitleFontName(font);
    // The room is the width less 0.6 of the height: 100 - 24 = 76 units.
    EXPECT_FLOAT_EQ(button->titleRoom(), 100 - 0.6f * 40);
    struct Case {
        const char* title;
        float fontSize;
        engine::SizeF size;
    } cases[] = {
        {"Go", 20, {100, 40}},
        {"Pause: escape / pause / keypad enter", 20, {100, 40}},
        {"Go", 20, {100, 40}},
        {"Jump: space / up / j", 60, {100, 40}},
        {"Jump: space / up / j", 20, {400, 40}},
    };
    // The rows run in order on one button, so the third, again "Go", shows that the shrinking for
    // the long title before it is undone. Text is set last, after size and font, and the title
    // must fit by then.
    for (const Case& c : cases) {
        button->setContentSize(c.size);
        button->setTitleFontSize(c.fontSize);
        button->setTitleText(c.title);
        engine::Label* title = button->getTitleRenderer();
        ASSERT_NE(title, nullptr);
        // The label's content size leaves its scale out, so the drawn size is this size times the
        // scale.
        const engine::SizeF natural = title->getContentSize();
        const float drawn = natural.width * title->getScaleX();
        EXPECT_LE(drawn, button->titleRoom() + 0.01f) << c.title;
        EXPECT_LE(natural.height * title->getScaleY(), c.size.height + 0.01f) << c.title;
        EXPECT_FLOAT_EQ(title->getScaleX(), title->getScaleY()) << c.title;
        // A title that fits keeps scale 1. A shrunk one must touch one of its two limits within
        // half a unit: the room's width, or 0.8 of the button's height, which is 32 for a height
        // of 40.
        if (natural.width <= button->titleRoom()) EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f) << c.title;
        else
            EXPECT_TRUE(std::fabs(drawn - button->titleRoom()) < 0.5f ||
                        std::fabs(natural.height * title->getScaleY() - 0.8f * c.size.height) < 0.5f)
                << c.title << ": shrunk no more than the room's width or the button's height needs";
    }
    // Far too long for one line: two, each larger than one line would be.
    button->setContentSize({300, 100});
    button->setTitleFontSize(30);
    button->setTitleText("Jump: space / up / j / printscreen / scrolllock / backspace");
    engine::Label* title = button->getTitleRenderer();
    EXPECT_EQ(title->getLines().size(), 2u);
    // Lifting the line width puts the text back on one line, so its width gives the scale a single
    // line would have needed.
    title->setMaxLineWidth(0);
    const float oneLine = button->titleRoom() / title->getContentSize().width;
    // Setting the same text again makes the button wrap and scale the label anew after the change
    // above.
    button->setTitleText(button->getTitleText());
    EXPECT_GT(title->getScaleX(), oneLine * 1.2f);
}

// The original is disabled before cloning, so the copy has to carry the state and its picture
// along, not just the file names.
TEST_F(ButtonTest, CloneCopiesPicturesStateAndHandlers) {
    button->setName("startBtn");
    button->setTag(7);
    button->setEnabled(false);
    RefPtr<Widget> copy = button->clone();
    auto* b = dynamic_cast<Button*>(copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getName(), "startBtn");
    EXPECT_EQ(b->getTag(), 7);
    EXPECT_EQ(b->getPosition(), Vec2f(300, 200));
    EXPECT_EQ(b->getContentSize(), engine::SizeF(100, 40));
    EXPECT_EQ(b->getPressedFileName(), "btn/pressed.png");
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(b->getShownRenderer(), b->getRendererDisabled());

    // The copy answers touches on its own, through the copied handlers.
    button->removeFromParent();
    // The copy stands at the same (300, 200), so the original has been taken out first; otherwise
    // it could take the tap. The copied handlers still write to this fixture, and only the sender
    // tells the two buttons apart.
    b->setEnabled(true);
    scene->addChild(b);
    touchDown({300, 200});
    touchUp({300, 200});
    EXPECT_EQ(events, "BE");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lastSender, b);
}

}  // namespace
