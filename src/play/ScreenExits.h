// The screens that play leads to, which live above it: the game installs
// them at start (Hook<ScreenExits>).
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

class ScreenExits {
public:
    virtual ~ScreenExits() = default;
    // The level's intro again, then the level from its start.
    virtual void retryLevel() = 0;
    virtual engine::RefPtr<engine::Scene> createLevelSelection() = 0;
    // The scene after the last level.
    virtual engine::RefPtr<engine::Scene> createEnding() = 0;
    // The settings button on screen at anchor + offset; null when it cannot be built.
    virtual engine::ui::Button* addSettingsOpener(engine::Node* screen, engine::Vec2f anchor, engine::Vec2f offset) = 0;
};
