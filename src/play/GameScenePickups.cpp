// The hero touches a character: the pick-ups are collected here, every other
// actor applies its own contact rule. Counters are loaded before they change
// and are written at once.
#include <algorithm>

#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "play/GameScene.h"
#include "play/HudLayer.h"
#include "world/Character.h"
#include "world/TileMapLayer.h"

void GameScene::heroMeets(Character* x, SpriteType kind, const RectF& box) {
    switch (kind) {
        case kSpHurtTile: touchHurtTile(box); return;
        case kSpBulletPowerup: takeBulletPowerup(x); return;
        case kSpGold: takeGold(x); return;
        case kSpHeart: takeHeart(x); return;
        case kSpLifeHeart: takeLifeHeart(x); return;
        case kSpGem: takeGem(x); return;
        case kSpStar: takeStar(x); return;
        case kSpClock: takeClock(x); return;
        default:
            if (TileMapLayer::ifSpTag(kind)) x->beforeMeet();
            return;
    }
}

// A hurting tile only hurts a hero pressed more than a third of its width or height into it.
void GameScene::touchHurtTile(const RectF& box) {
    const RectF o = DataStub::getOverlapRect(frame_.heroBox, box);
    if (o.size.width > box.size.width / 3 || o.size.height > box.size.height / 3) hero->hurt();
}

void GameScene::takeBulletPowerup(Character* x) {
    DataStub* data = DataStub::getInstance();
    x->isRemovable = true;
    data->initBulletNum();
    data->setBulletNum(std::min(data->bulletNum + 1, GameTuning::get().maxBulletNum));
    data->playSound("Gain Powerup");
}

void GameScene::takeGold(Character* x) {
    DataStub* data = DataStub::getInstance();
    x->isRemovable = true;
    data->initCoinNum();
    data->setCoinNum(std::min(data->coinNum + 1, GameTuning::get().maxCoinNum));
    data->playSound("Coin");
    applyCoinRule();
}

// A hundred coins are traded for a full set of lives. Coins are capped at 100
// first, so a coin taken at 99 or at 100 leaves 0.
void GameScene::applyCoinRule() {
    DataStub* data = DataStub::getInstance();
    if (data->coinNum <= 99) return;
    data->setCoinNum(data->coinNum - 100);
    data->gainLife();
}

void GameScene::takeHeart(Character* x) {
    DataStub* data = DataStub::getInstance();
    x->isRemovable = true;
    data->initBloodNum();
    data->setBloodNum(std::min(data->bloodNum + 1, GameTuning::get().maxBloodNum));
    data->playSound("Gain Powerup");
}

void GameScene::takeLifeHeart(Character* x) {
    x->isRemovable = true;
    DataStub::getInstance()->gainLife();
}

// The spawner named the gem "gem1".."gem3".
void GameScene::takeGem(Character* x) {
    x->isRemovable = true;
    hud->showGem(x->getName());
    DataStub::getInstance()->playSound("Gain Powerup");
}

void GameScene::takeStar(Character* x) {
    x->isRemovable = true;
    hero->invincible();
    DataStub::getInstance()->playSound("Gain Powerup");
}

void GameScene::takeClock(Character* x) {
    x->isRemovable = true;
    hud->addClock();
    DataStub::getInstance()->playSound("Gain Powerup");
}
