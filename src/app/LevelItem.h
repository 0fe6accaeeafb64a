// One cell of the level selection: the level's button with its number and
// gem marks, loaded from "node/LevelItemNode.csb". A locked level shows a
// disabled button without gem blanks and takes no taps.
#pragma once

#include <array>
#include <functional>

#include "engine/Ref.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

struct LevelItem {
    // The cell for level, given the highest reached level; onChoose runs when
    // a tap on an unlocked level ends. node is null when the layout could not
    // be loaded.
    static LevelItem make(int level, int reachLevel, std::function<void(int level)> onChoose);

    engine::RefPtr<engine::Node> node;   // the layout's root; the caller adds it
    engine::ui::Button* levelBtn = nullptr;
    engine::ui::Text* levelTxt = nullptr;
    std::array<engine::Node*, 3> gemBlankSps{};
    std::array<engine::Node*, 3> gemSps{};
    bool locked = false;
};
