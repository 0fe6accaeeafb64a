// The level's world: the tile map with every object placed on it. Built from
// the level's map; from then on it answers the actors' questions about the
// tiles (what is solid, which tiles touch a box, which brick is here) and
// carries out the few changes play makes to the map.
//
// Coordinates: the layer and its map share one space, origin at the map's
// bottom-left corner, y up. A tile coordinate is (column, row), row 0 at the
// top, held as floats with whole values.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/SpriteType.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "world/LiquidSurfaces.h"
#include "world/TileInfo.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
class Sprite;
}  // namespace engine

class Character;

using engine::RectF;
using engine::RefPtr;
using engine::Vec2f;

class TileMapLayer : public engine::Layer {
public:
    // The GID of a bumped block's picture (the table reads it as kSpSolid).
    static constexpr uint32_t kUsedBlockGid = 19;

    // The world of a level, from its level file. nullptr (one message on
    // stderr) when the map cannot be built or lacks "Items" or "Info".
    static RefPtr<TileMapLayer> create(int levelNum);
    // The same over a map that is already built (tests, tools, custom maps).
    static RefPtr<TileMapLayer> createWithMap(engine::TMXTiledMap* map, int levelNum);
    ~TileMapLayer() override;

    // Set-up: adds the map and turns its special tiles into objects.
    bool init() override;

    // --- queries ------------------------------------------------------------
    // The cell a point lies in; may be outside the map.
    Vec2f tileCoordForPosition(Vec2f p) const;
    // row x columns + column, the key of brickItems.
    int getTileIndex(int column, int row) const;
    // The layer's GID (flips dropped) at the cell of p; 0 outside the layer.
    uint32_t getGidAt(Vec2f p, engine::TMXLayer* layer) const;
    // The tile's rectangle: bottom-left corner and 52 x 52. The bottom-left
    // cell of the map answers the zero rectangle.
    RectF getTileRectAtTilePos(Vec2f tileCoord) const;

    static bool ifSolidTag(SpriteType kind);
    static bool ifBrokenTag(SpriteType kind);
    static bool ifPowerupTag(SpriteType kind);
    // Kinds that the frame update steps as actors.
    static bool ifSpTag(SpriteType kind);

    // A solid tile at p in either layer; hidden bricks count with includeHidden.
    bool haveSolid(Vec2f p, bool includeHidden) const;
    // Nothing solid half a tile below the box's bottom-left / bottom-right corner.
    bool noBottomLeftSolid(RectF box) const;
    bool noBottomRightSolid(RectF box) const;
    // The solid tiles around a box, keyed 1 to 10 (see TileInfo.h). Runs for
    // every stepping actor every frame: allocates nothing.
    SurroundingTiles getSurroundingTilesForRect(RectF box, bool includeHidden) const;
    // The picture of the breakable brick at p ("Items" first), or nullptr.
    engine::Sprite* getTileSpAt(Vec2f p);
    // The power-up kind hidden at p ("Info" first), or kSpNone.
    SpriteType powerupTagForPosition(Vec2f p) const;

    // --- changes --------------------------------------------------------------
    // The cell of p becomes a visible used block in both layers.
    void showHideTileAt(Vec2f p);
    // Removes the tile at p: of that kind, or from both layers for kSpNone.
    void removeTileAtPostion(Vec2f p, SpriteType kind);
    // Removes the tile of that kind at the cell ("Items" first). The cell
    // (0, 0) is never touched.
    void removeTileOnCurrentLayer(SpriteType kind, Vec2f tileCoord);

    // --- spawning (TileMapLayerSpawn.cpp) ----------------------------------
    // Builds the object of a kind at a position (for a map cell, its
    // bottom-left corner) and adds it to this layer. true when the kind was
    // handled and its object built; false for kinds that spawn nothing, for
    // class-backed kinds with no registered spawner, and when a sprite frame
    // or armature is missing. The tile coordinate is not used.
    bool createSpAtPos(SpriteType kind, Vec2f position, Vec2f velocity, Vec2f tileCoord);
    // The two points spawned objects are placed by: the cell's centre and the
    // middle of its bottom edge.
    static Vec2f cellMiddle(Vec2f p) { return p + Vec2f(26, 26); }
    static Vec2f cellFoot(Vec2f p) { return p + Vec2f(26, 0); }

    // --- fields, in declaration order ---------------------------------------
    int levelNum = 0;
    int gemIndex = 1;
    engine::TMXTiledMap* tileMap = nullptr;   // the first child; the scene graph owns it
    engine::TMXLayer* itemsLayer = nullptr;
    engine::TMXLayer* infoLayer = nullptr;
    Vec2f heroStartPos;
    Vec2f goalPos{10000000, 0};

protected:
    TileMapLayer() = default;

private:
    void processCell(engine::TMXLayer* layer, int column, int row);
    void addBrick(engine::TMXLayer* layer, SpriteType kind, Vec2f cell, Vec2f corner, int column, int row);
    void addHurtTile(Vec2f corner);
    SpriteType kindOf(uint32_t gid) const {
        return gid < kindByGid_.size() ? kindByGid_[gid] : SpriteType(kSpNone);
    }
    // A cell of both tile layers (they have one size), read once for the hot queries.
    struct CellRead {
        Vec2f coord;
        uint32_t itemsGid = 0, infoGid = 0;   // 0 outside the layers
    };
    CellRead readCell(Vec2f p) const;
    // What haveSolid asks of one layer's GID.
    bool solidGid(uint32_t gid, bool includeHidden) const {
        if (gid == 0) return false;
        const SpriteType kind = kindOf(gid);
        if (kind == kSpNone) return false;
        return ifSolidTag(kind) || (includeHidden && kind == kSpHiddenBrick);
    }
    // The probe of one key: its tile when it is solid.
    void addProbe(SurroundingTiles& out, int key, Vec2f probe, bool includeHidden) const;

    // Spawning helpers (TileMapLayerSpawn.cpp).
    // A pick-up with the looping animation "live"; added to this layer. nullptr
    // when its first frame is missing.
    Character* spawnAnimatedPickup(SpriteType kind, const std::string& prefix, int frames, Vec2f position,
                                   Vec2f anchor, float frameDelay);
    bool spawnGoal(Vec2f p);
    bool spawnCoin(Vec2f p);
    bool spawnGem(Vec2f p);
    bool spawnReleasedPowerup(SpriteType kind, Vec2f p);
    bool spawnRegistered(SpriteType kind, Vec2f p, Vec2f velocity);
    // One line on stderr per missing thing and layer, not one per tile.
    // decorative: the objects are placed without what is missing.
    void reportMissing(const std::string& what, SpriteType kind, bool decorative = false);
    // Whether a sprite frame is loaded; a missing one is reported.
    bool frameAvailable(const std::string& name, SpriteType kind, bool decorative = false);
    // The same for every frame of an animation (prefix + "0001.png" ...).
    bool animationAvailable(const std::string& prefix, int frames, SpriteType kind, bool decorative = false);

    RefPtr<engine::TMXTiledMap> givenMap_;   // createWithMap: used instead of the level file
    // The map's geometry, fixed at set-up.
    engine::SizeF tileSize_;
    float mapHeight_ = 0;                    // rows x tile height
    float columns_ = 0, rows_ = 0;           // of the tile layers
    LiquidSurfaces liquids_;                 // the waves of the map's water and lava
    std::vector<SpriteType> kindByGid_;      // DataStub::spriteTypeByGid, dense for the hot queries
    std::set<std::string> reported_;
};
