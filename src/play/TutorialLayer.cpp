/*
 * Walks the player through three steps, with a pair of Shown and Done flags for each step as its
 * state. "MSG_SHOW_TUTORIAL" pauses play and builds step 1; touches and "MSG_NEXT_TUTORIAL" both
 * end in showNextTutorial, which picks the next step from the flags. All steps share one stencil
 * and one caption, so steps 2 and 3 need what step 1 made. A Done flag is set by the last action
 * of its step's sequence, and until then a trigger changes nothing.
 */
#include "play/TutorialLayer.h"

#include "data/Constants.h"
#include "data/DataStub.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/VisibleRect.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/DrawNode.h"
#include "engine/media/Label.h"

using namespace engine;

namespace {
const float kCaptionSize = 36;
const float kCaptionWidth = 600;
// Longer than the 0.15 s in which step 1 settles, so step 2 can start while step 1's window is
// still moving.
const float kSlideSeconds = 0.3f;
const int kFireExtraWidth = 40;

EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

RefPtr<TutorialLayer> TutorialLayer::create() {
    RefPtr<TutorialLayer> layer = makeRef<TutorialLayer>();
    return layer->init() ? layer : nullptr;
}

// The two custom listeners capture this, so they must be gone before the object is, even if onExit
// never ran.
TutorialLayer::~TutorialLayer() { removeListeners(); }

bool TutorialLayer::init() {
    if (!Layer::init()) return false;
    // Claims every touch without swallowing it: the HUD below still steers.
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [](Touch*, void*) { return true; };
    touches->onTouchEnded = [this](Touch*, void*) { showNextTutorial(); };
    events()->addEventListenerWithSceneGraphPriority(touches.get(), this);

    showListener = events()->addCustomEventListener("MSG_SHOW_TUTORIAL", [this](EventCustom*) {
        DataStub::getInstance()->gamePause(true);
        showTutorial1();
    });
    nextListener = events()->addCustomEventListener("MSG_NEXT_TUTORIAL", [this](EventCustom*) { showNextTutorial(); });
    return true;
}

void TutorialLayer::onExit() {
    // Left before its end (retry, level selection): it comes back next time.
    removeListeners();
    Layer::onExit();
}

void TutorialLayer::removeListeners() {
    // Walks over the addresses of the fields, so that the fields themselves become null. That
    // makes a repeated call harmless: showTutorialOver, onExit and the destructor may all come
    // here for one layer.
    for (EventListenerCustom** listener : {&showListener, &nextListener}) {
        if (*listener) events()->removeEventListener(*listener);
        *listener = nullptr;
    }
}

// The box is drawn from its own lower left corner, so position is where that corner starts and
// position + slide is where it ends.
void TutorialLayer::drawStencil(int w, int h, Vec2f position, Vec2f slide) {
    const Color4B green{0, 255, 0, 255};
    const float fw = float(w), fh = float(h);
    // A quick trigger may come while the last slide still runs; it must not push the new window.
    stencil->stopAllActions();
    stencil->clear();
    stencil->drawPolygon({{0, 0}, {fw, 0}, {fw, fh}, {0, fh}}, green, 0, green);
    stencil->setPosition(position);
    stencil->runAction(MoveBy::create(kSlideSeconds, slide));
}

void TutorialLayer::showTutorial1() {
    DataStub* data = DataStub::getInstance();
    data->initTutorialShowed();
    // A second message must not build a second stencil, veil and caption over the first.
    if (data->tutorialShowed || step1Shown) return;
    step1Shown = true;
    stencilHold_ = DrawNode::create();
    stencil = stencilHold_.get();

    const Vec2f right = data->rightBtnPos;
    // With the button at (300, 100) and a margin of 80, a is 380 and b is 20: a 380 x 160 box
    // starts at (-380, 20), just off the left edge, and stops at (0, 20), covering x 0 to 380 and
    // y 20 to 180.
    const int a = int(float(margin) + right.x);
    const int b = int(right.y - float(margin));
    drawStencil(a, 2 * margin, Vec2f(float(-a), float(b)), Vec2f(float(a), 0));

    RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
    // Inverted, the veil is drawn everywhere except inside the stencil, which makes the stencil
    // the bright window.
    clip->setInverted(true);
    if (auto dark = LayerColor::create(Color4B{0, 0, 0, 220})) clip->addChild(dark.get());
    addChild(clip.get());
    clipper = clip.get();
    // Released only now that the clipper is a child of the layer and keeps the stencil alive; the
    // raw pointer stays in use for the later steps.
    stencilHold_.reset();

    RefPtr<Label> label = Label::createWithTTF(kTutorialTexts[0], kGameFontFile, kCaptionSize, {}, TextHAlignment::LEFT);
    if (label) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setDimensions(kCaptionWidth, label->getDimensions().height);
        label->setPosition(kDesignSize.width * 0.5f, kDesignSize.height * 0.5f);
        addChild(label.get());
        caption = label.get();
    }
    // The caption pops for 0.1 + 0.05 s, and only then does step1Done let a trigger move on.
    auto settle = Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.05f, 1.0f),
                                   CallFunc::create([this] { step1Done = true; }));
    if (caption) caption->runAction(settle.get());
    else runAction(settle.get());   // no font: the steps still advance
}

void TutorialLayer::showTutorial2() {
    showRightStep(DataStub::getInstance()->jumpBtnPos, 0, 1, step2Shown, step2Done);
}

void TutorialLayer::showTutorial3() {
    showRightStep(DataStub::getInstance()->fireBtnPos, kFireExtraWidth, 2, step3Shown, step3Done);
}

void TutorialLayer::showRightStep(Vec2f buttonPos, int extraWidth, int textIndex, bool& shown, bool& done) {
    DataStub* data = DataStub::getInstance();
    data->initTutorialShowed();
    // Without a stencil step 1 has not run, or the tutorial is already over, and there is no
    // window to move.
    if (data->tutorialShowed || shown || !stencil) return;
    shown = true;
    const float r = VisibleRect::right().x;
    // With the right edge at 1280 and the button's x at 1100, a is 260 and the window stops at
    // 1020, 80 left of the button. The fire step's extra 40 makes a 300 and the stop 980.
    const int a = int(r - buttonPos.x + float(margin + extraWidth));
    const int b = int(buttonPos.y - float(margin));
    drawStencil(a, 2 * margin, Vec2f(r, float(b)), Vec2f(float(-a), 0));

    const std::string text = kTutorialTexts[size_t(textIndex)];
    bool* doneFlag = &done;   // a member of this layer, which outlives its own actions
    // The text changes at 0.2 s, when the old caption has faded out completely. The whole sequence
    // takes 0.2 + 0.2 + 0.1 + 0.05 = 0.55 s before the step counts as done.
    auto change = Sequence::create(
        Spawn::create(ScaleTo::create(0.1f, 0.8f), FadeOut::create(0.2f)),
        CallFunc::create([this, text] {
            if (caption) caption->setString(text);
        }),
        Spawn::create(ScaleTo::create(0.1f, 1.0f), FadeIn::create(0.2f)), ScaleTo::create(0.1f, 1.1f),
        ScaleTo::create(0.05f, 1.0f), CallFunc::create([doneFlag] { *doneFlag = true; }));
    if (caption) caption->runAction(change.get());
    else runAction(change.get());
}

void TutorialLayer::showNextTutorial() {
    if (step1Done && !step2Shown && !step2Done) {
        showTutorial2();
    } else if (step2Done) {
        // While step 3 is still settling, neither branch applies and the trigger is dropped.
        if (!step3Shown && !step3Done) showTutorial3();
        else if (step3Done && step1Done) showTutorialOver();
    }
}

void TutorialLayer::showTutorialOver() {
    // The parent may hold the last reference; this one keeps the layer alive until the method
    // returns.
    RefPtr<TutorialLayer> keep(this);
    removeListeners();
    DataStub* data = DataStub::getInstance();
    data->setTutorialShowed(true);
    if (clipper) removeChild(clipper, true);
    if (caption) removeChild(caption, true);
    // removeChild may have destroyed these nodes, and the stencil with its clipper, so the raw
    // pointers must not outlive them.
    clipper = nullptr;
    caption = nullptr;
    stencil = nullptr;
    removeFromParent();
    data->gameResume();
}
