/*
 * Builds one level cell from its layout and ties its button to the caller's callback. The cell
 * owns the layout root through a RefPtr; the button, text and gem pointers are plain pointers into
 * that tree and last only as long as it does. Setup stops early when the root or the button is
 * absent, so node and levelBtn can be null.
 */
#include "app/LevelItem.h"

#include <string>

#include "data/DataStub.h"
#include "data/PatchToString.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/layout/LayoutChild.h"

using namespace engine;

namespace {

const char* const kLayoutFile = "node/LevelItemNode.csb";

Node* part(Node* parent, const std::string& name) { return layoutChild(parent, kLayoutFile, name); }

}  // namespace

LevelItem LevelItem::make(int level, int reachLevel, std::function<void(int)> onChoose) {
    LevelItem item;
    DataStub* data = DataStub::getInstance();
    item.node = data->cssCreateNode(kLayoutFile);
    if (!item.node) return item;   // the loader said why; the cell stays empty
    item.levelBtn = dynamic_cast<ui::Button*>(part(item.node.get(), "levelBtn"));
    if (!item.levelBtn) {
        engine::logMessage(engine::LogLevel::Warning, "%s: \"levelBtn\" is missing or not a button", kLayoutFile);
        return item;
    }
    // Part names count from 1 and the arrays from 0: gem 2 is "gem2Sp" at index 1.
    for (int g = 1; g <= 3; ++g) {
        const std::string n = patch::to_string(g);
        item.gemBlankSps[size_t(g - 1)] = part(item.levelBtn, "gemBlank" + n + "Sp");
        item.gemSps[size_t(g - 1)] = part(item.levelBtn, "gem" + n + "Sp");
        if (Node* gem = item.gemSps[size_t(g - 1)]) gem->setVisible(data->getGemPickStatus(level, g));
    }
    item.levelTxt = dynamic_cast<ui::Text*>(part(item.levelBtn, "levelTxt"));
    if (item.levelTxt) item.levelTxt->setString(patch::to_string(level));
    // The page view behind must see the press too, to turn the page on a drag.
    item.levelBtn->setSwallowTouches(false);

    if (level == reachLevel) data->noticeActionForNode(item.levelBtn);
    // With reachLevel 12, level 12 is open and level 13 is locked.
    item.locked = level > reachLevel;
    if (item.locked) {
        item.levelBtn->setEnabled(false);
        for (Node* blank : item.gemBlankSps)
            if (blank) blank->setVisible(false);
        return item;
    }
    // Level and callback are captured by value, as the tap comes after this call has returned.
    item.levelBtn->addTouchEventListener([level, onChoose](Ref*, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED) return;
        DataStub::getInstance()->playBtn();
        if (onChoose) onChoose(level);
    });
    return item;
}
