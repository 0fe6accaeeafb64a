/*
 * Holds one tile layer as a flat array of raw GIDs, flip bits included, and draws the cells on
 * screen as one triangle batch per tileset. getTileAt takes a cell out of the batches by giving it
 * a child sprite; hasSprite_ then makes draw skip that cell. gids_, sprites_ and hasSprite_ share
 * the same cell index and have to change together, which setTileGID and removeTileAt see to.
 * dressSprite turns a raw GID into a sprite's picture, and draw does the like for batched tiles
 * through texture coordinates.
 */
#include "engine/tilemap/TMXLayer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// floor(v) limited to [lo, hi]; NaN goes to lo.
int clampedFloor(double v, int lo, int hi) {
    v = std::floor(v);
    // Written as a negated test because comparisons with NaN are false. Both limits are applied
    // before the cast, since converting an out-of-range double to int is undefined.
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return int(v);
}

}  // namespace

RefPtr<TMXLayer> TMXLayer::create(const TMXLayerInfo& info, const std::vector<RefPtr<TMXTileset>>& tilesets,
                                  const SizeF& mapTileSize, int mapRows) {
    // The GID count must match exactly, because draw indexes gids_ by row and column without a
    // further check. The product is taken in size_t so that large dimensions do not overflow int.
    if (info.width <= 0 || info.height <= 0 || info.gids.size() != size_t(info.width) * size_t(info.height) ||
        mapTileSize.width <= 0 || mapTileSize.height <= 0)
        return nullptr;
    RefPtr<TMXLayer> layer(new TMXLayer());
    if (!layer->init()) return nullptr;
    layer->setName(info.name);
    layer->columns_ = info.width;
    layer->rows_ = info.height;
    layer->mapRows_ = mapRows;
    layer->tileSize_ = mapTileSize;
    layer->gids_ = info.gids;
    layer->tilesets_ = tilesets;
    layer->hasSprite_.assign(layer->gids_.size(), 0);
    // Batch k belongs to tileset k; draw relies on the shared index.
    layer->batches_.resize(tilesets.size());
    layer->largestTile_ = mapTileSize;
    for (const auto& ts : tilesets) {
        layer->largestTile_.width = std::max(layer->largestTile_.width, ts->getTileSize().width);
        layer->largestTile_.height = std::max(layer->largestTile_.height, ts->getTileSize().height);
    }
    layer->setContentSize(SizeF(float(info.width) * mapTileSize.width, float(info.height) * mapTileSize.height));
    // The editor's offsets run downward; ours run upward.
    layer->setPosition(Vec2f(info.offset.x, -info.offset.y));
    // Clamped first so the result fits a byte: 0.5 gives 127.5, rounded to 128, and anything above
    // 1 gives 255.
    layer->setOpacity(uint8_t(std::lround(std::clamp(info.opacity, 0.0f, 1.0f) * 255.0f)));
    layer->setVisible(info.visible);
    return layer;
}

// Turns a coordinate into an index into gids_, row by row: with 10 columns, (3.7, 2) is cell 23.
// Returns -1 outside the layer.
int TMXLayer::cellIndex(const Vec2f& tileCoord) const {
    // Floored before the test, because a plain cast would turn -0.5 into column 0. The negated
    // test below also sends NaN to -1.
    const float c = std::floor(tileCoord.x), r = std::floor(tileCoord.y);
    if (!(c >= 0.0f && c < float(columns_) && r >= 0.0f && r < float(rows_))) return -1;
    return int(r) * columns_ + int(c);
}

int TMXLayer::tilesetIndexFor(uint32_t gid) const {
    gid &= kTMXGidMask;
    if (gid == 0) return -1;
    // The last set that starts at or below the gid, as the editor assigns them.
    for (int i = int(tilesets_.size()) - 1; i >= 0; --i) {
        // Only this one set is asked. With sets starting at 1 and 101, GID 100 goes to the first;
        // if that set holds just 50 tiles, the GID belongs to none.
        if (tilesets_[size_t(i)]->getFirstGid() <= gid) return tilesets_[size_t(i)]->containsGid(gid) ? i : -1;
    }
    return -1;
}

TMXTileset* TMXLayer::getTilesetForGid(uint32_t gid) const {
    int i = tilesetIndexFor(gid);
    return i < 0 ? nullptr : tilesets_[size_t(i)].get();
}

uint32_t TMXLayer::getTileGIDAt(const Vec2f& tileCoord, uint32_t* flags) const {
    const int i = cellIndex(tileCoord);
    // A cell outside the layer reads as raw 0, so flags is cleared too. A raw value of 0x80000005
    // gives GID 5 and the horizontal flag.
    const uint32_t raw = i < 0 ? 0 : gids_[size_t(i)];
    if (flags) *flags = raw & kTMXFlipFlags;
    return raw & kTMXGidMask;
}

// Rows count down and y runs up, so the row is turned over using the map's height, not the
// layer's. In a map of 10 rows of 32, row 0 starts at y 288 and row 9 at 0. The coordinate is
// neither floored nor checked against the layer.
Vec2f TMXLayer::getPositionAt(const Vec2f& tileCoord) const {
    return Vec2f(tileCoord.x * tileSize_.width, (float(mapRows_) - 1.0f - tileCoord.y) * tileSize_.height);
}

bool TMXLayer::dressSprite(Sprite* sprite, uint32_t raw) const {
    const int ti = tilesetIndexFor(raw);
    if (ti < 0) return false;
    const TMXTileset& ts = *tilesets_[size_t(ti)];
    const RectF rect = ts.getRectForGid(raw & kTMXGidMask);
    const bool h = raw & kTMXTileHorizontalFlag, v = raw & kTMXTileVerticalFlag, d = raw & kTMXTileDiagonalFlag;
    // Swapping x and y is the picture of a frame stored turned (a quarter turn
    // back) mirrored top to bottom. Doing it in the frame leaves the sprite's
    // own rotation to whoever moves the cell.
    const SizeF upright = d ? SizeF(rect.size.height, rect.size.width) : rect.size;
    sprite->setSpriteFrame(SpriteFrame::create(ts.getTexture(), rect, d, Vec2f(), upright).get());
    sprite->setFlippedX(h);
    // The diagonal frame still needs one top-to-bottom mirror to become the swapped picture. If
    // the vertical flag asks for another, the two cancel, hence !v.
    sprite->setFlippedY(d ? !v : v);
    return true;
}

Sprite* TMXLayer::getTileAt(const Vec2f& tileCoord) {
    const int i = cellIndex(tileCoord);
    if (i < 0 || (gids_[size_t(i)] & kTMXGidMask) == 0) return nullptr;
    // Later calls return the same sprite, even if it was taken out of the layer meanwhile, because
    // sprites_ still holds it.
    if (auto it = sprites_.find(i); it != sprites_.end()) return it->second.get();
    const int ti = tilesetIndexFor(gids_[size_t(i)]);
    if (ti < 0) return nullptr;
    RefPtr<Sprite> sprite = Sprite::createWithTexture(tilesets_[size_t(ti)]->getTexture(),
                                                      tilesets_[size_t(ti)]->getRectForGid(gids_[size_t(i)] & kTMXGidMask));
    if (!sprite || !dressSprite(sprite.get(), gids_[size_t(i)])) return nullptr;
    // Read after dressing, since a diagonal tile has width and height exchanged.
    const SizeF picture = sprite->getContentSize();
    // Rebuilt from the index, so a fractional coordinate still lands on the cell's corner. With 10
    // columns, index 23 gives column 3, row 2.
    const Vec2f corner = getPositionAt(Vec2f(float(i % columns_), float(i / columns_)));
    sprite->setAnchorPoint(Vec2f(0.5f, 0.5f));
    // With a centred anchor, half the picture's size puts its bottom-left corner on the cell's
    // corner; a larger tile reaches right and up.
    sprite->setPosition(corner + Vec2f(picture.width * 0.5f, picture.height * 0.5f));
    addChild(sprite.get());
    hasSprite_[size_t(i)] = 1;
    sprites_.emplace(i, sprite);
    return sprite.get();
}

// Flip bits in gid are dropped and only those in flags count. GID 0 with flags still removes the
// tile.
void TMXLayer::setTileGID(uint32_t gid, const Vec2f& tileCoord, uint32_t flags) {
    setTileGID((gid & kTMXGidMask) | (flags & kTMXFlipFlags), tileCoord);
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2f& tileCoord) {
    const int i = cellIndex(tileCoord);
    if (i < 0) return;
    if ((gid & kTMXGidMask) == 0) {
        removeTileAt(tileCoord);
        return;
    }
    gids_[size_t(i)] = gid;
    auto it = sprites_.find(i);
    // A batched cell needs nothing more, as the next draw reads gids_.
    if (it == sprites_.end()) return;
    Sprite* sprite = it->second.get();
    if (dressSprite(sprite, gid)) {
        sprite->setVisible(true);
        return;
    }
    // No picture for the new GID: the cell shows nothing, like any unknown GID.
    if (sprite->getParent() == this) removeChild(sprite);
    // Clearing the mark returns the cell to the batches, so a known GID set later is drawn again
    // without a sprite. The map entry goes last because it keeps the sprite alive during
    // removeChild.
    hasSprite_[size_t(i)] = 0;
    sprites_.erase(it);
}

void TMXLayer::removeTileAt(const Vec2f& tileCoord) {
    const int i = cellIndex(tileCoord);
    if (i < 0) return;
    gids_[size_t(i)] = 0;
    auto it = sprites_.find(i);
    if (it == sprites_.end()) return;
    // This reference keeps the sprite alive once its map entry is erased.
    RefPtr<Sprite> sprite = it->second;
    sprites_.erase(it);
    hasSprite_[size_t(i)] = 0;
    // A caller may have moved the sprite to another parent; then it stays there.
    if (sprite->getParent() == this) removeChild(sprite.get());
}

// Carries the screen rectangle back into layer space and converts its edges to cells. For a
// rotated layer the upright rectangle covers more than the screen, so some cells outside it may be
// included.
TMXLayer::CellRange TMXLayer::visibleCells(const AffineTransform& layerToPixels, float pixelWidth,
                                           float pixelHeight) const {
    const CellRange none{0, -1, 0, -1};
    const float det = layerToPixels.a * layerToPixels.d - layerToPixels.b * layerToPixels.c;
    // A layer squeezed to zero area has no inverse and nothing to show. The negated test also
    // catches NaN.
    if (!(std::fabs(det) > 0.0f) || !std::isfinite(det)) return none;
    const RectF local = layerToPixels.inverse().applyToRect(RectF(0, 0, pixelWidth, pixelHeight));
    const double tw = tileSize_.width, th = tileSize_.height;
    // A tile bigger than its cell reaches right and up into its neighbours.
    const double overW = std::max(0.0, double(largestTile_.width) - tw);
    const double overH = std::max(0.0, double(largestTile_.height) - th);
    CellRange r;
    // Cells 32 wide with tiles up to 48 and a left edge at 100: (100 - 16) / 32 floors to 2.
    // Column 2 is needed, as its tile may span 64 to 112. The limits differ so that a view past
    // either side gives col0 > col1.
    r.col0 = clampedFloor((double(local.getMinX()) - overW) / tw, 0, columns_);
    r.col1 = clampedFloor(double(local.getMaxX()) / tw, -1, columns_ - 1);
    // Rows counted from the bottom of the map, then turned into rows from the top.
    // (A layer taller than its map reaches below the map's bottom.)
    const int lowest = std::min(-1, mapRows_ - rows_ - 1);
    const int fromBottomLo = clampedFloor((double(local.getMinY()) - overH) / th, lowest, mapRows_ + 1);
    const int fromBottomHi = clampedFloor(double(local.getMaxY()) / th, lowest, mapRows_ + 1);
    // The upper edge gives the smaller row number. In a map of 10 rows of 32, a view from y 0 to
    // 100 covers rows 0 to 3 from the bottom, which are rows 6 to 9 from the top.
    r.row0 = std::max(0, mapRows_ - 1 - fromBottomHi);
    r.row1 = std::min(rows_ - 1, mapRows_ - 1 - fromBottomLo);
    return r;
}

void TMXLayer::draw(Renderer& renderer, const DrawState& state) {
    // Reset before the early returns, so a layer that draws nothing reports zero.
    lastTiles_ = 0;
    lastCalls_ = 0;
    RenderDevice* device = renderer.getDevice();
    if (tilesets_.empty() || !device || state.opacity == 0) return;
    // The view transform serves only to find the cells; the vertices below are sent in world
    // space.
    const CellRange cells = visibleCells(renderer.getViewTransform() * state.world, float(device->pixelWidth()),
                                         float(device->pixelHeight()));
    if (cells.col0 > cells.col1 || cells.row0 > cells.row1) return;

    // clear keeps the capacity, so later frames reuse the memory.
    for (auto& b : batches_) b.clear();
    const Color4B color{state.color.r, state.color.g, state.color.b, state.opacity};
    const AffineTransform& m = state.world;
    const float tw = tileSize_.width, th = tileSize_.height;
    for (int row = cells.row0; row <= cells.row1; ++row) {
        const float y0 = float(mapRows_ - 1 - row) * th;
        for (int col = cells.col0; col <= cells.col1; ++col) {
            const size_t i = size_t(row) * size_t(columns_) + size_t(col);
            const uint32_t raw = gids_[i];
            if ((raw & kTMXGidMask) == 0 || hasSprite_[i]) continue;
            const int ti = tilesetIndexFor(raw);
            if (ti < 0) continue;
            const TMXTileset& ts = *tilesets_[size_t(ti)];
            const Texture2D* tex = ts.getTexture();
            const RectF rect = ts.getRectForGid(raw & kTMXGidMask);
            const float u0 = rect.getMinX() / float(tex->getPixelsWide());
            const float u1 = rect.getMaxX() / float(tex->getPixelsWide());
            const float v0 = rect.getMinY() / float(tex->getPixelsHigh());
            const float v1 = rect.getMaxY() / float(tex->getPixelsHigh());
            // Corners as (s, t) in the tile, t downward: bottom-left, bottom-right, top-right, top-left.
            static constexpr float kS[4] = {0, 1, 1, 0}, kT[4] = {1, 1, 0, 0};
            const bool h = raw & kTMXTileHorizontalFlag, v = raw & kTMXTileVerticalFlag,
                       d = raw & kTMXTileDiagonalFlag;
            const float x0 = float(col) * tw;
            // The quad has the tile's own size, not the cell's, which is the overhang visibleCells
            // allows for.
            const float x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
            const Vec2f corners[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
            Vertex q[4];
            for (int k = 0; k < 4; ++k) {
                // This goes from a screen corner back to a place in the tile, so the flips come
                // before the swap, the reverse of how they are applied to the picture. With
                // horizontal and diagonal set, the top-left corner (0, 0) becomes (1, 0), then (0,
                // 1): it shows the tile's bottom-left, a quarter turn clockwise.
                float s = h ? 1.0f - kS[k] : kS[k];
                float t = v ? 1.0f - kT[k] : kT[k];
                if (d) std::swap(s, t);
                q[k] = Vertex{corners[k], Vec2f(u0 + s * (u1 - u0), v0 + t * (v1 - v0)), color};
            }
            std::vector<Vertex>& out = batches_[size_t(ti)];
            // Two triangles that share the diagonal from bottom-left to top-right, six vertices
            // per tile.
            out.insert(out.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
            ++lastTiles_;
        }
    }
    // Batches go out in tileset order, so where tiles of different sets overlap, the later set is
    // drawn last, whatever the rows. Sets with no tile on screen cost no call.
    for (size_t k = 0; k < batches_.size(); ++k) {
        if (batches_[k].empty()) continue;
        renderer.drawTriangles(tilesets_[k]->getTexture(), batches_[k].data(), int(batches_[k].size()));
        ++lastCalls_;
    }
}

}  // namespace engine
