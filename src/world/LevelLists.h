// The lists of the level in play: its characters (and those leaving),
// the bricks by cell, the broken-brick pieces, the spawn requests for the
// next frame, its tile map and its hero. The play scene fills them and
// clears them when a level starts.
#pragma once

#include <unordered_map>
#include <vector>

#include "data/SpriteType.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class BrokenBrick;
class Character;
class Player;
class SpInfo;
class TileMapLayer;

struct LevelLists {
    static LevelLists& get();
    // Tests: every list empty, no tile map, no hero.
    static void resetForTests();

    // Queues a spawn request; the frame update creates it at the start of the next frame.
    void addSp(SpriteType kind, engine::Vec2f position, engine::Vec2f velocity);

    std::vector<engine::RefPtr<Character>> cachedCharacters;
    std::vector<engine::RefPtr<Character>> cachedCharactersToRemove;
    std::unordered_map<int, engine::RefPtr<Character>> brickItems;
    std::vector<engine::RefPtr<SpInfo>> spInfos;
    std::vector<engine::RefPtr<BrokenBrick>> brokenBricks;
    std::vector<engine::RefPtr<BrokenBrick>> brokenBricksToRemove;
    TileMapLayer* tileMapLayer = nullptr;
    Player* player = nullptr;
};
