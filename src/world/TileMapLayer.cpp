/*
 * Turns a level's tile map into a playable world and then answers questions about its tiles.
 * Set-up checks the map, fills the table from GID to kind and sends each cell of both tile layers
 * through processCell, which keeps walls and bricks in the map and lets createSpAtPos build
 * objects from the rest. The GIDs left in the two layers are the shared state: the queries read
 * them afresh on each call and the change methods rewrite them, so a removed tile stops being
 * solid at the next query. The table has to be filled before the first cell is processed, because
 * kindOf answers kSpNone until then.
 */
#include "world/TileMapLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/Constants.h"
#include "data/DataStub.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "world/Character.h"
#include "world/LevelLists.h"

namespace {
constexpr float kTile = kTileSide;
constexpr float kHalfTile = 26;
// Larger GIDs are not in the kind table; they read as kSpNone without a lookup.
constexpr int32_t kLargestTableGid = 65535;
}  // namespace

RefPtr<TileMapLayer> TileMapLayer::create(int levelNum) {
    RefPtr<TileMapLayer> layer(new TileMapLayer());
    layer->levelNum = levelNum;
    return layer->init() ? layer : nullptr;
}

RefPtr<TileMapLayer> TileMapLayer::createWithMap(engine::TMXTiledMap* map, int levelNum) {
    if (!map) {
        engine::logMessage(engine::LogLevel::Error, "level %d refused: no tile map was given", levelNum);
        return nullptr;
    }
    RefPtr<TileMapLayer> layer(new TileMapLayer());
    // Both fields must be set before init runs: it takes the map from givenMap_ and names the
    // level in its messages.
    layer->levelNum = levelNum;
    layer->givenMap_ = map;
    return layer->init() ? layer : nullptr;
}

TileMapLayer::~TileMapLayer() = default;

bool TileMapLayer::init() {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    // createMapByLevel and the map parser name the file and the fault themselves.
    RefPtr<engine::TMXTiledMap> map = givenMap_ ? givenMap_ : data->createMapByLevel(levelNum);
    // The local pointer keeps the map alive until addChild; the member is needed only to carry it
    // into init.
    givenMap_.reset();
    if (!map) return false;

    engine::TMXLayer* items = map->getLayer("Items");
    engine::TMXLayer* info = map->getLayer("Info");
    if (!items || !info) {
        engine::logMessage(engine::LogLevel::Error, "level %d refused: its map has no %s layer", levelNum,
                           !items && !info ? "\"Items\" and no \"Info\""
                           : !items        ? "\"Items\""
                                           : "\"Info\"");
        return false;
    }
    // readCell uses one index for both layers, and columns_ and rows_ come from "Items" alone, so
    // layers of different sizes would make it read the wrong "Info" cell or run past the end.
    if (!(items->getLayerSize() == info->getLayerSize())) {
        engine::logMessage(engine::LogLevel::Error,
                           "level %d refused: its \"Items\" layer is %gx%g cells, \"Info\" %gx%g", levelNum,
                           double(items->getLayerSize().width), double(items->getLayerSize().height),
                           double(info->getLayerSize().width), double(info->getLayerSize().height));
        return false;
    }
    // Nothing is attached before the checks have passed, so a refused level leaves no map in the
    // layer. From here the map is a child, and the raw pointers below stay good as long as it is.
    addChild(map.get());
    tileMap = map.get();
    itemsLayer = items;
    infoLayer = info;
    tileSize_ = map->getTileSize();
    mapHeight_ = map->getMapSize().height * tileSize_.height;
    columns_ = items->getLayerSize().width;
    rows_ = items->getLayerSize().height;

    // Starting at 0 gives the table at least one entry. With GIDs 1, 19 and 58 it gets 59 entries,
    // the gaps reading as kSpNone; kindOf answers the same for a GID past the end.
    int32_t largest = 0;
    for (const auto& [gid, kind] : data->spriteTypeByGid)
        if (gid <= kLargestTableGid) largest = std::max(largest, gid);
    kindByGid_.assign(size_t(largest) + 1, kSpNone);
    for (const auto& [gid, kind] : data->spriteTypeByGid)
        if (gid >= 0 && gid <= kLargestTableGid) kindByGid_[size_t(gid)] = kind;

    // Column by column from the left, each from the top, "Items" before
    // "Info": the order gives the gems their numbers.
    const int columns = int(items->getLayerSize().width);
    const int rows = int(items->getLayerSize().height);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            processCell(itemsLayer, c, r);
            processCell(infoLayer, c, r);
        }
    // Done after the cells are processed, so tiles that gave way to spawned objects are no longer
    // there to be collected.
    liquids_.collect(itemsLayer);
    liquids_.collect(infoLayer);
    if (!liquids_.empty()) {
        LiquidSurfaces* waves = &liquids_;   // the action dies with this layer
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(LiquidSurfaces::kFrameSeconds),
            engine::CallFunc::create([waves] { waves->swapFrames(); }))));
    }
    return true;
}

void TileMapLayer::processCell(engine::TMXLayer* layer, int column, int row) {
    const Vec2f cell{float(column), float(row)};
    const uint32_t gid = layer->getTileGIDAt(cell);
    if (gid == 0) return;
    const SpriteType kind = kindOf(gid);
    const Vec2f corner = layer->getPositionAt(cell);
    if (kind >= kSpBrick && kind <= kSpBrick2) {
        addBrick(layer, kind, cell, corner, column, row);
        return;
    }
    if (kind == kSpHurtTile) {
        addHurtTile(corner);
        return;
    }
    // This has to come before createSpAtPos, which would build the power-up at once, moving as if
    // it had just left its brick.
    if (ifPowerupTag(kind)) {
        // Hidden under a brick: the tile stays for powerupTagForPosition.
        if (engine::Sprite* picture = layer->getTileAt(cell)) picture->setVisible(false);
        return;
    }
    // The spawned object takes the tile's place; a bridge keeps its picture.
    if (createSpAtPos(kind, corner, Vec2f(0, 0), cell) && kind != kSpBridge) layer->removeTileAt(cell);
}

// Sets a Character on the brick's cell and enters it in brickItems, while the map tile stays
// because its GID is what makes the brick solid. If the frame is missing there is no Character and
// no entry, but the tile still blocks.
void TileMapLayer::addBrick(engine::TMXLayer* layer, SpriteType kind, Vec2f cell, Vec2f corner, int column,
                            int row) {
    RefPtr<Character> brick;
    if (frameAvailable("empty_tile.png", kind))
        brick = Character::createWithCacheNotAdd(kind, "empty_tile.png", cellMiddle(corner), Vec2f(0.5f, 0.5f),
                                                 Vec2f(0, 0));
    if (brick) {
        // Replaces (and releases) the other layer's brick in the same cell.
        LevelLists::get().brickItems[getTileIndex(column, row)] = brick;
        // The glint is only a picture: without its frames the brick works all the same.
        if (kind != kSpHiddenBrick && animationAvailable("tile_light/tile_light", 5, kind, true)) {
            brick->addActionWithCache("live", "tile_light/tile_light", 5, 0.1f);
            Character* glinting = brick.get();   // the action dies with the brick
            brick->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::DelayTime::create(3.0f),
                                         engine::CallFunc::create([glinting] { glinting->playOnce("live"); }))));
        }
        addChild(brick.get());
    }
    // Stands outside the block above so that the tile's picture is hidden even when no Character
    // could be built.
    if (kind == kSpHiddenBrick) {
        if (brick) brick->setVisible(false);
        // The GID stays, so the hero's queries still meet it.
        if (engine::Sprite* picture = layer->getTileAt(cell)) picture->setVisible(false);
    }
}

// The tile itself stays in the map and goes on counting as solid; unlike a brick, the mark gets no
// entry in brickItems.
void TileMapLayer::addHurtTile(Vec2f corner) {
    if (!frameAvailable("empty_tile.png", kSpHurtTile)) return;
    RefPtr<Character> mark = Character::createWithCache(kSpHurtTile, "empty_tile.png", cellMiddle(corner),
                                                        Vec2f(0.5f, 0.5f), Vec2f(0, 0));
    if (mark) addChild(mark.get());
}

void TileMapLayer::reportMissing(const std::string& what, SpriteType kind, bool decorative) {
    // The text alone is the key, so when two kinds lack the same frame only the first of them is
    // named.
    if (!reported_.insert(what).second) return;
    engine::logMessage(engine::LogLevel::Warning, "level %d: %s is missing, so objects of kind %d are %s", levelNum,
                       what.c_str(), int(kind), decorative ? "placed without it" : "not placed");
}

bool TileMapLayer::frameAvailable(const std::string& name, SpriteType kind, bool decorative) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return true;
    reportMissing("sprite frame \"" + name + "\"", kind, decorative);
    return false;
}

// Frame numbers start at 1 and have four digits: "gold/gold" with 6 frames asks for
// gold/gold0001.png to gold/gold0006.png. The search stops at the first gap, so later missing
// frames are not reported by this call.
bool TileMapLayer::animationAvailable(const std::string& prefix, int frames, SpriteType kind, bool decorative) {
    for (int i = 1; i <= frames; ++i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", i);
        if (!frameAvailable(prefix + digits + ".png", kind, decorative)) return false;
    }
    return true;
}

// --- queries ------------------------------------------------------------------

Vec2f TileMapLayer::tileCoordForPosition(Vec2f p) const {
    // Rows count down from the top, so y is measured from the map's upper edge. With 52 x 52 tiles
    // and 10 rows (height 520), the point (130, 500) gives column 2 and row floor(20 / 52) = 0.
    // Rounding with floor instead of a cast puts x = -1 in column -1, which the range checks
    // reject, and not in column 0. A point on a shared edge belongs to the cell on its right or
    // below it.
    return Vec2f(std::floor(p.x / tileSize_.width), std::floor((mapHeight_ - p.y) / tileSize_.height));
}

TileMapLayer::CellRead TileMapLayer::readCell(Vec2f p) const {
    CellRead cell;
    cell.coord = tileCoordForPosition(p);
    const Vec2f t = cell.coord;
    // A point outside the map keeps both GIDs at 0. Written as a negated test, the check turns
    // away NaN coordinates too.
    if (!(t.x >= 0 && t.x < columns_ && t.y >= 0 && t.y < rows_)) return cell;
    // The tiles lie row by row: with 20 columns, cell (3, 2) is entry 2 * 20 + 3 = 43. The mask
    // then takes off the flip bits, without which a mirrored tile would miss its place in the kind
    // table.
    const size_t index = size_t(t.y) * size_t(columns_) + size_t(t.x);
    cell.itemsGid = itemsLayer->getTiles()[index] & engine::kTMXGidMask;
    cell.infoGid = infoLayer->getTiles()[index] & engine::kTMXGidMask;
    return cell;
}

int TileMapLayer::getTileIndex(int column, int row) const {
    // Neither argument is checked, and a column past the end runs into the next row: with 20
    // columns, (20, 0) and (0, 1) share key 20.
    return int(float(row) * itemsLayer->getLayerSize().width + float(column));
}

uint32_t TileMapLayer::getGidAt(Vec2f p, engine::TMXLayer* layer) const {
    if (!layer) return 0;
    const Vec2f t = tileCoordForPosition(p);
    const engine::SizeF cells = layer->getLayerSize();
    if (!(t.x >= 0 && t.x < cells.width && t.y >= 0 && t.y < cells.height)) return 0;
    return layer->getTileGIDAt(t);
}

RectF TileMapLayer::getTileRectAtTilePos(Vec2f t) const {
    const engine::TMXLayer* layer = itemsLayer->getTileGIDAt(t) != 0 ? itemsLayer : infoLayer;
    // Rows are turned over to y up: in a map of 10 rows, cell (2, 7) has its corner at (104, 104).
    const Vec2f corner(t.x * kTile, (layer->getLayerSize().height - 1 - t.y) * kTile);
    // The bottom-left cell answers no rectangle at all (and so touches nothing).
    if (corner == Vec2f(0, 0)) return RectF();
    return RectF(corner, engine::SizeF(kTile, kTile));
}

bool TileMapLayer::ifSolidTag(SpriteType k) {
    // Hidden bricks are left out on purpose; solidGid and addProbe let them in when includeHidden
    // is set.
    return k == kSpBrick || k == kSpCoinBrick || k == kSpBrick2 || k == kSpHurtTile || k == kSpSolid ||
           k == kSpBg;
}

bool TileMapLayer::ifBrokenTag(SpriteType k) { return k == kSpBrick || k == kSpCoinBrick || k == kSpBrick2; }

bool TileMapLayer::ifPowerupTag(SpriteType k) {
    return k == kSpHeart || k == kSpLifeHeart || k == kSpStar || k == kSpClock;
}

bool TileMapLayer::ifSpTag(SpriteType k) {
    // What is listed here or solid is not stepped; a new kind counts as an actor unless it is
    // added to one of the two.
    if ((k >= kSpNone && k <= kSpEnd) || k == kSpHiddenBrick || (k >= 8 && k <= 10) || k == kSpBulletPowerup ||
        (k >= kSpGold && k <= kSpCoin))
        return false;
    return !ifSolidTag(k);
}

bool TileMapLayer::haveSolid(Vec2f p, bool includeHidden) const {
    // Beyond the map's edge both GIDs are 0, so nothing is solid there.
    const CellRead cell = readCell(p);
    return solidGid(cell.itemsGid, includeHidden) || solidGid(cell.infoGid, includeHidden);
}

bool TileMapLayer::noBottomLeftSolid(RectF box) const {
    // Half a tile down is the middle of the row underneath: a box resting at y = 104 on 52-high
    // tiles asks at y = 78. Hidden bricks do not count as ground.
    return !haveSolid(Vec2f(box.getMinX(), box.getMinY() - tileSize_.height / 2), false);
}

bool TileMapLayer::noBottomRightSolid(RectF box) const {
    return !haveSolid(Vec2f(box.getMaxX(), box.getMinY() - tileSize_.height / 2), false);
}

void TileMapLayer::addProbe(SurroundingTiles& out, int key, Vec2f probe, bool includeHidden) const {
    const CellRead cell = readCell(probe);
    if (!solidGid(cell.itemsGid, includeHidden) && !solidGid(cell.infoGid, includeHidden)) return;
    // The "Items" tile decides unless it is no wall; then the "Info" tile does.
    SpriteType kind = kindOf(cell.itemsGid);
    // One of the two GIDs passed the test above, so the kind stored is a wall or, with
    // includeHidden, a hidden brick. The map's bottom-left cell is entered as well, though with
    // the zero rectangle.
    if (!ifSolidTag(kind) && !(includeHidden && kind == kSpHiddenBrick)) kind = kindOf(cell.infoGid);
    out.put(key, TileInfo{getTileRectAtTilePos(cell.coord), cell.coord, kind});
}

SurroundingTiles TileMapLayer::getSurroundingTilesForRect(RectF box, bool includeHidden) const {
    // The box is drawn in by 2 on each side so that one lying flush with the grid does not probe
    // the next column. A 52 x 52 box at (104, 104) has its right edge at 156, which is column 3;
    // drawn in, it is 154, still column 2. Keys 8, 9 and 10 then all find the same tile, so one
    // tile may stand under several keys.
    const RectF s(box.origin.x + 2, box.origin.y + 2, box.size.width - 4, box.size.height - 4);
    const float minX = s.getMinX(), midX = s.getMidX(), maxX = s.getMaxX();
    const float minY = s.getMinY(), maxY = s.getMaxY();

    struct Probe {
        int key;
        Vec2f point;
        // The middle probes, 2 and 9, are unguarded, so a solid tile straight above or below is
        // reported whatever the box overlaps.
        bool guarded;
        Vec2f guardOffset;   // from the probe to a point inside the box, one tile away
    };
    // In visiting order.
    const Probe probes[] = {
        {1, {minX, maxY + kHalfTile}, true, {0, -kTile}},
        {4, {minX - kHalfTile, maxY}, true, {kTile, 0}},
        {2, {midX, maxY + kHalfTile}, false, {}},
        {3, {maxX, maxY + kHalfTile}, true, {0, -kTile}},
        {5, {maxX + kHalfTile, maxY}, true, {-kTile, 0}},
        {9, {midX, minY - kHalfTile}, false, {}},
        {6, {minX - kHalfTile, minY}, true, {kTile, 0}},
        {8, {minX, minY - kHalfTile}, true, {0, kTile}},
        {7, {maxX + kHalfTile, minY}, true, {-kTile, 0}},
        {10, {maxX, minY - kHalfTile}, true, {0, kTile}},
    };
    // Each key occurs once in the list, so the order of visits does not change the answer.
    SurroundingTiles out;
    for (const Probe& probe : probes) {
        // A solid tile inside the box, one tile in from the probe, hides the probe's tile.
        if (probe.guarded && haveSolid(probe.point + probe.guardOffset, includeHidden)) continue;
        addProbe(out, probe.key, probe.point, includeHidden);
    }
    return out;
}

engine::Sprite* TileMapLayer::getTileSpAt(Vec2f p) {
    const Vec2f t = tileCoordForPosition(p);
    // A hidden brick is not a broken tag, so its cell gives no picture here.
    if (ifBrokenTag(kindOf(getGidAt(p, itemsLayer)))) return itemsLayer->getTileAt(t);
    if (ifBrokenTag(kindOf(getGidAt(p, infoLayer)))) return infoLayer->getTileAt(t);
    return nullptr;
}

SpriteType TileMapLayer::powerupTagForPosition(Vec2f p) const {
    // Works from the GIDs, not from what is visible, so it finds the tiles whose pictures
    // processCell has hidden.
    for (engine::TMXLayer* layer : {infoLayer, itemsLayer}) {
        const uint32_t gid = getGidAt(p, layer);
        const SpriteType kind = kindOf(gid);
        if (gid != 0 && kind != kSpNone && ifPowerupTag(kind)) return kind;
    }
    return kSpNone;
}

// --- changes --------------------------------------------------------------------

void TileMapLayer::showHideTileAt(Vec2f p) {
    const Vec2f t = tileCoordForPosition(p);
    // Both layers are overwritten, including a power-up tile in either, so powerupTagForPosition
    // has to be asked before this call.
    infoLayer->setTileGID(kUsedBlockGid, t);
    itemsLayer->setTileGID(kUsedBlockGid, t);
}

void TileMapLayer::removeTileAtPostion(Vec2f p, SpriteType kind) {
    const Vec2f t = tileCoordForPosition(p);
    if (kind != kSpNone) {
        removeTileOnCurrentLayer(kind, t);
        return;
    }
    // With kSpNone the cell is emptied whatever it holds; spawnRegistered clears the cells to the
    // right of a lift this way.
    itemsLayer->removeTileAt(t);
    infoLayer->removeTileAt(t);
}

void TileMapLayer::removeTileOnCurrentLayer(SpriteType kind, Vec2f t) {
    // Rows start at the top, so this is the map's top-left cell, not the bottom-left one that
    // getTileRectAtTilePos leaves out.
    if (t == Vec2f(0, 0)) return;
    for (engine::TMXLayer* layer : {itemsLayer, infoLayer}) {
        const uint32_t gid = layer->getTileGIDAt(t);
        if (gid != 0 && kindOf(gid) == kind) {
            // At most one tile goes: when both layers hold the kind, the one in "Info" stays.
            layer->removeTileAt(t);
            return;
        }
    }
}
