// What the game data asks of the play scene and its overlays; the game
// installs the answer at start (Hook<PlayHooks>).
#pragma once

#include "data/StageType.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class PlayHooks {
public:
    virtual ~PlayHooks() = default;
    // The result overlay for type; null when it cannot be built.
    virtual engine::RefPtr<engine::Node> createStageOverlay(StageType type) = 0;
    // The revive offer with its countdown; null when it cannot be built.
    virtual engine::RefPtr<engine::Node> createReviveOverlay(int seconds) = 0;
    // The hero of the level in play is dying (false without a hero).
    virtual bool isHeroDying() = 0;
    // The dying hero lives again.
    virtual void reviveHero() = 0;
    // The tile the hero stands on; false without a hero or a tile map.
    virtual bool heroTile(engine::Vec2f& tile) = 0;
};
