/*
 * Builds a message box with either one confirm button or a yes and no pair, and runs the caller's
 * actions when they are pressed. make() creates the layer, has setContent() load and fill the
 * layout, and returns the tip without a parent, so the caller has to add it to the screen. Buttons
 * wired through wireButton() run their action, if there is one, and then remove the tip.
 */
#include "data/Constants.h"
#include "play/TipLayer.h"

#include <cstdio>

#include "data/DataStub.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutChild.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

const char* const kLayoutFile = "node/RateNode.csb";

Node* part(Node* root, const std::string& name) { return layoutChild(root, kLayoutFile, name); }

void showNode(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Leaves a node alone when it is null or not a button, as the cast gives null for both.
void setTitle(Node* node, const std::string& title) {
    auto* button = dynamic_cast<ui::Button*>(node);
    if (!button) return;
    button->setTitleFontName(kGameFontFile);
    button->setTitleText(title);
}

}  // namespace

RefPtr<TipLayer> TipLayer::make(std::string content, std::function<void()> onYes, std::function<void()> onNo,
                                bool twoButtons, bool hideClose, std::string yesTitle, std::string noTitle,
                                bool showStar, bool showHeartNote) {
    RefPtr<TipLayer> tip = makeRef<TipLayer>();
    if (!tip->init()) return nullptr;
    if (!tip->setContent(content, std::move(onYes), std::move(onNo), twoButtons, yesTitle, noTitle, showStar,
                         showHeartNote))
        return nullptr;
    // Comes after setContent(), which sets rateNode. This only hides the close button and its
    // picture; the actions wired to it stay.
    if (hideClose) {
        showNode(tip->rateNode->getChildByName("closeBtn"), false);
        showNode(tip->rateNode->getChildByName("closexSp"), false);
    }
    return tip;
}

bool TipLayer::setContent(const std::string& content, std::function<void()> onYes, std::function<void()> onNo,
                          bool twoButtons, const std::string& yesTitle, const std::string& noTitle, bool showStar,
                          bool showHeartNote) {
    DataStub* data = DataStub::getInstance();
    RefPtr<Node> root = data->cssCreateNode(kLayoutFile);
    if (!root) return false;
    rateNode = root.get();
    rateNode->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    addChild(rateNode);
    data->logScreen("TipLayer");

    Node* closeBtn = part(rateNode, "closeBtn");
    Node* confirmBtn = part(rateNode, "confirmBtn");
    Node* starSp = part(rateNode, "starSp");
    auto* contentTxt = dynamic_cast<ui::Text*>(part(rateNode, "contentTxt"));
    Node* textHeartNode = part(rateNode, "textHeartNode");
    Node* yesBtn = part(rateNode, "yesBtn");
    Node* noBtn = part(rateNode, "noBtn");

    showNode(starSp, showStar);
    if (contentTxt) contentTxt->setFontName(kGameFontFile);
    showNode(contentTxt, false);
    showNode(textHeartNode, false);
    // The heart note takes the place of the text, so content is not shown when both are given.
    if (showHeartNote) {
        showNode(textHeartNode, true);
    } else if (contentTxt) {
        contentTxt->setVisible(true);
        contentTxt->setString(content);
    }

    // The yes title goes on both buttons, since confirm stands in for yes when there is only one.
    setTitle(confirmBtn, yesTitle);
    setTitle(yesBtn, yesTitle);
    setTitle(noBtn, noTitle);

    // Must be worked out before onNo is moved from below, as a moved-from function no longer tells
    // whether it held an action. One button with an empty onNo gives false: close is then neither
    // wired nor used for back.
    const bool closeWorks = twoButtons || onNo;
    if (twoButtons) {
        showNode(confirmBtn, false);
        wireButton(yesBtn, std::move(onYes));
        wireButton(noBtn, std::move(onNo));
        // Here close only dismisses the tip and runs neither onYes nor onNo.
        wireButton(closeBtn, nullptr);
    } else {
        showNode(yesBtn, false);
        showNode(noBtn, false);
        // An empty onYes still gives a working button, which just closes the tip.
        wireButton(confirmBtn, std::move(onYes));
        // Without a close action the tip can only be left through its confirm button.
        if (onNo) wireButton(closeBtn, std::move(onNo));
    }
    if (auto ring = ui::FocusRing::attach(this, {twoButtons ? yesBtn : confirmBtn, noBtn, closeBtn})) {
        ring->setFocus(twoButtons ? yesBtn : confirmBtn);
        // Escape is the close button, where it does something.
        if (closeWorks) ring->setBackButton(closeBtn);
    }
    return true;
}

void TipLayer::wireButton(Node* button, std::function<void()> action) {
    if (!button) return;
    DataStub::getInstance()->addBtnEvent(button, [this, action] {
        RefPtr<TipLayer> keep(this);   // the action may drop the last other reference
        if (action) action();
        // Removal comes after the action, so the tip is still in place while the action runs,
        // unless the action itself removes it.
        removeFromParent();
    });
}
