/*
 * Shows the revive offer and counts it down until it gives way to the failed stage. create()
 * stores the seconds and init() then wires the widgets and schedules updateTime() once a second.
 * The close button and the end of the countdown both lead to turnIntoFailed(), which acts only
 * while the layer is on screen.
 */
#include "play/ReviveLayer.h"


#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/PatchToString.h"
#include "engine/Director.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutChild.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
const char* const kLayoutFile = "node/ReviveNode.csb";

template <class T>
T* part(Node* root, const std::string& name) {
    return layoutChildAs<T>(root, kLayoutFile, name);
}

void hide(Node* node) {
    if (node) node->setVisible(false);
}
}  // namespace

RefPtr<ReviveLayer> ReviveLayer::create(int seconds) {
    RefPtr<ReviveLayer> layer = makeRef<ReviveLayer>();
    layer->countdown = seconds;
    return layer->init() ? layer : nullptr;
}

bool ReviveLayer::init() {
    if (!TransLayer::init()) return false;
    DataStub* data = DataStub::getInstance();
    RefPtr<Node> node = data->cssCreateNode(kLayoutFile);
    if (!node) return false;
    addChild(node.get());

    data->addBtnEvent(node.get(), "closeBtn", [this] { turnIntoFailed(); });

    timeTxt = part<ui::Text>(node.get(), "timeTxt");
    Node* gemBarNode = part<Node>(node.get(), "gemBarNode");
    videoBtn = part<ui::Button>(node.get(), "videoBtn");
    videoMiddleBtn = part<ui::Button>(node.get(), "videoMiddleBtn");
    gemBtn = part<ui::Button>(node.get(), "gemBtn");
    // Both gem buttons hold a child named gemNumText, so each search starts at its own button.
    gemNumTxt = part<ui::Text>(gemBtn, "gemNumText");
    gemMiddleBtn = part<ui::Button>(node.get(), "gemMiddleBtn");
    gemMiddleNumTxt = part<ui::Text>(gemMiddleBtn, "gemNumText");
    Node* bgHeadImage = part<Node>(node.get(), "bgHeadImage");
    const std::string cost = patch::to_string(GameTuning::get().reviveGemCost);
    if (gemNumTxt) gemNumTxt->setString(cost);
    if (gemMiddleNumTxt) gemMiddleNumTxt->setString(cost);
    hide(bgHeadImage);
    hide(gemBarNode);

    // Without a video the buttons keep their layout look and do nothing: the
    // gem buttons have no action of their own.
    if (data->ifRewardVideoReady()) {
        // With a video ready, the middle video button is the only one of the four offer buttons
        // left showing.
        hide(videoBtn);
        hide(gemBtn);
        hide(gemMiddleBtn);
        if (videoMiddleBtn) {
            videoMiddleBtn->setVisible(true);
            data->addBtnEvent(videoMiddleBtn, [] { DataStub::getInstance()->showRewardVideo(); });
        }
    }

    node->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    if (auto ring = ui::FocusRing::attach(this, ui::FocusRing::buttonsIn(node.get()))) {
        Node* closeBtn = node->getChildByName("closeBtn");
        // The focus starts on the video button only if it can be seen, otherwise on close; back is
        // close in both cases.
        ring->setFocus(videoMiddleBtn && videoMiddleBtn->isVisible() ? videoMiddleBtn : closeBtn);
        ring->setBackButton(closeBtn);
    }
    schedule([this](float dt) { updateTime(dt); }, 1.0f, "updateTime");
    return true;
}

// Counts down before it shows the number: from 9, the first tick writes 8 and the ninth writes 0
// and ends the offer. A start of 0 goes to -1 on the first tick, which is not written but still
// ends it.
void ReviveLayer::updateTime(float) {
    --countdown;
    if (countdown >= 0 && timeTxt) timeTxt->setString(patch::to_string(countdown));
    if (countdown < 1) turnIntoFailed();
}

void ReviveLayer::turnIntoFailed() {
    // Its level has left the screen: the layer goes with it.
    if (!Director::getInstance()->isShowing(this)) return;
    // Holds the layer until the function returns, since showing the stage or leaving the parent
    // may drop the last other reference.
    RefPtr<ReviveLayer> keep(this);
    DataStub::getInstance()->showStage(kStageFailed);
    removeFromParent();   // also ends the countdown
}
