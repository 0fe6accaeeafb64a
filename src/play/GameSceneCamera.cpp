// The camera: the play scene scrolls by moving its own layer. It eases the
// hero towards the middle of the design width without showing space beyond
// the map's ends, holds the play field at its base height unless the hero
// climbs high or falls low on screen, never lets the hero into the HUD's
// band at the screen's top, keeps the HUD and the light fixed on screen, and moves the two background pairs by part of the scroll.
#include <algorithm>

#include "actors/Player.h"
#include "data/Constants.h"
#include "engine/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "play/GameScene.h"
#include "play/HudLayer.h"
#include "world/TileMapLayer.h"

namespace {
// The hero's screen height that the vertical target keeps when it climbs.
constexpr float kHeroScreenHeight = 312;
// Below this screen height a falling hero is followed down.
constexpr float kLowOnScreen = 104;
// The HUD's counters and gems fill this much of the screen's top; the hero's
// head is kept below it, so the hero is never drawn under them.
constexpr float kHudBand = 124;
constexpr float kHeroHeight = 90;
// Parts of the remaining way covered per frame.
constexpr float kEaseX = 10;
constexpr float kEaseY = 20;
}  // namespace

void GameScene::playerAtCenter() {
    // The design width, not the screen's.
    const float w = kDesignSize.width;
    const Vec2f h = hero->getPosition();
    const float fg = fgHeight;
    const float sx = getPositionX();
    const float sy = getPositionY();

    // The end test is made last, on the value the start test left, so a map
    // narrower than the screen always sits at the screen's right edge.
    const float tx = w * 0.5f - h.x;
    float x = tx;
    if (tx > 0) x = 0;
    if (x < w - mapWidth()) x = w - mapWidth();

    const float ty = std::min(kHeroScreenHeight - h.y + fg, fg);
    const Vec2f onScreen(sx + h.x, sy + h.y);
    float ny = sy;
    if (hero->onSolid())
        ny = sy + (ty - sy) / kEaseY;
    else if (onScreen.y < kLowOnScreen)
        ny = sy < fg ? sy - hero->velocity.y : fg;
    // Climbing fast or jumping from high ground: follow at once, counting the
    // rise the hero's own step makes later in this frame.
    const float highest = kDesignSize.height - kHudBand - kHeroHeight - (h.y + std::max(hero->velocity.y, 0.0f));
    if (ny > highest) ny = highest;
    const float nx = sx + (x - sx) / kEaseX;

    setPositionX(nx);
    hud->setPositionX(-nx);
    lightSp->setPositionX(lightPos.x - nx);
    setPositionY(ny);
    hud->setPositionY(-ny);
    lightSp->setPositionY(lightPos.y - ny);

    placeFarPair(sx, nx, ny);
    placeNearPair(sx, nx, ny);
}

float GameScene::mapWidth() const {
    const engine::TMXTiledMap* map = tileMapLayer_->tileMap;
    return map ? map->getMapSize().width * map->getTileSize().width : 0;
}

// A twentieth of the scroll horizontally, fixed to the screen's bottom. The
// forward wrap does not look at the hero's direction. The wrap tests use the
// layer's previous x; a changed offset shows in the next frame.
void GameScene::placeFarPair(float sx, float nx, float ny) {
    engine::Sprite* a = farBgSps[0];
    engine::Sprite* b = farBgSps[1];
    const float w1 = a->getContentSize().width;
    a->setPosition(farBgOffset - nx * 19 / 20, -ny);
    b->setPosition(a->getPositionX() + w1, a->getPositionY());
    if (sx + a->getPositionX() <= -w1) farBgOffset += w1;
    if (sx + b->getPositionX() >= w1 && hero->velocity.x < 0) farBgOffset -= w1;
}

// Half the scroll in both directions; both wraps look at the hero's direction.
void GameScene::placeNearPair(float sx, float nx, float ny) {
    engine::Sprite* c = nearBgSps[0];
    engine::Sprite* d = nearBgSps[1];
    const float w2 = c->getContentSize().width;
    c->setPosition(nearBgOffset - nx * 10 / 20, -ny * 0.5f);
    d->setPosition(c->getPositionX() + w2, c->getPositionY());
    if (sx + c->getPositionX() <= -w2 && hero->velocity.x >= 0) nearBgOffset += w2;
    if (sx + d->getPositionX() >= w2 && hero->velocity.x < 0) nearBgOffset -= w2;
}
