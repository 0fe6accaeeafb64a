/*
 * Drives the hero. Each step samples a spot to come back to, turns the held controls into a
 * horizontal acceleration and speed limit, and then hands over to Character::step(). A head hit on
 * a brick passes through meetTop(), meetTile() and breakBrick(). Hurts, the star, death and
 * revival share isProtected, isInvincible and isDying; timed actions end the first two, revive()
 * the last. Controls, lives, bullets and sounds go through DataStub, tiles and spawned objects
 * through LevelLists.
 */
#include "actors/Player.h"

#include <cmath>

#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/armature/Armature.h"
#include "world/BrokenBrick.h"
#include "world/LevelLists.h"
#include "world/TileMapLayer.h"

using engine::RefPtr;

namespace {

constexpr float kWalkAcceleration = 0.25f;
constexpr float kStartBoost = 4.0f;        // from standstill the first step reaches 1.0
constexpr float kBraking = 0.125f;
constexpr float kCoastLimit = 10.0f;
constexpr float kJumpKeepSpeed = 12.0f;
constexpr int kSafeSampleFrames = 59;      // the safe spot is sampled every 60th step

// The four flying quarters of a broken brick, in the order they are made.
struct Piece {
    Vec2f velocity;
    float spin;   // +1 clockwise, -1 counter-clockwise
    // Which quarter it is: qx 1 right, -1 left; qy 1 upper, -1 lower. They choose both the part of
    // the picture and the starting place.
    float qx, qy;
};
constexpr Piece kPieces[4] = {
    {{5, 12}, 1, 1, 1},
    {{-5, 12}, -1, -1, 1},
    {{5, 8}, 1, 1, -1},
    {{-5, 8}, -1, -1, -1},
};

}  // namespace

RefPtr<Player> Player::create() {
    RefPtr<Player> hero(new Player());
    if (!hero->init()) return nullptr;
    return hero;
}

bool Player::init() {
    if (!engine::Sprite::init()) return false;
    setContentSize({45, 90});
    // Anchored at the middle of the feet, so the wall contacts below count half the width to
    // either side of the position.
    setAnchorPoint({0.5f, 0.0f});
    RefPtr<engine::Armature> arm = engine::Armature::create("hero");
    if (!arm) {
        engine::logMessage(engine::LogLevel::Error, "armature \"hero\" could not be made; no hero");
        return false;
    }
    arm->getAnimation()->play("stand", -1, 1);
    arm->setPosition({26, 0});
    addChild(arm.get(), 3);
    heroArmature = arm.get();
    // applyControls() rewrites only the x part in each step, so the vertical part set here stays.
    acceleration = kGravity;
    velocityLimit = kHeroMaxSpeed;
    return true;
}

// --- the step -------------------------------------------------------------------

void Player::step() {
    sampleSafePosition();
    applyControls();
    Character::step();
}

void Player::sampleSafePosition() {
    const int frames = safeFrames + 1;
    // Counts up to 59; the 60th step starts again at 0 and samples. If he is off the ground just
    // then, the old spot stays and the next try comes 60 steps later.
    if (frames > kSafeSampleFrames) {
        safeFrames = 0;
        if (onGround()) safePosition = getPosition();   // a lift is no safe spot
    } else {
        safeFrames = frames;
    }
}

void Player::applyControls() {
    const DataStub* ds = DataStub::getInstance();
    velocityLimit.x = kHeroMaxSpeed.x;
    float m = 1.0f;
    if (velocity.x == 0.0f) {
        coasting = false;
        coastFrames = 0;
        m = kStartBoost;
    }
    const bool coast = coasting && coastFrames > 0;

    // Right wins over left for the acceleration (left wins for the facing).
    if (ds->rightHeld) {
        // Holding right while above the limit brakes by 0.125 instead of pushing, so extra speed
        // wears off step by step. The left branch mirrors this.
        if (!coast && velocity.x > velocityLimit.x) {
            acceleration.x = -kBraking;
            return;
        }
        acceleration.x = kWalkAcceleration * m;
    } else if (ds->leftHeld) {
        if (!coast && velocity.x < -velocityLimit.x) {
            acceleration.x = kBraking;
            return;
        }
        acceleration.x = -kWalkAcceleration * m;
    } else if (!coast) {
        acceleration.x = velocity.x > 0.0f ? -kBraking : (velocity.x < 0.0f ? kBraking : 0.0f);
        return;
    }

    // Coasting overrides the acceleration chosen above: no push and no braking, with a limit of
    // 10, whichever key is held. Its frames are spent only while he stands on something, so time
    // in the air does not use them up.
    if (coast) {
        acceleration.x = 0;
        velocityLimit.x = kCoastLimit;
        if (onSolid()) --coastFrames;
    }
}

void Player::setDirection() {
    const DataStub* ds = DataStub::getInstance();
    engine::ArmatureAnimation* anim = heroArmature ? heroArmature->getAnimation() : nullptr;
    const std::string cur = anim ? anim->getCurrentMovementID() : std::string();
    auto playLoop = [anim](const char* name) {
        if (anim) anim->play(name, -1, 1);
    };

    if (ds->leftHeld) {
        if (heroArmature) heroArmature->setScaleX(-1.0f);
        direction = 0;
    } else if (ds->rightHeld) {
        if (heroArmature) heroArmature->setScaleX(1.0f);
        direction = 1;
    }

    // A vertical speed of exactly 0 rearms the two jump pictures, so that each plays once per
    // jump. It can also be 0 at the top of a jump, hence the onSolid() tests before run or stand.
    if (velocity.y == 0.0f) {
        jumpUpShown = false;
        jumpDownShown = false;
        if (ds->leftHeld || ds->rightHeld) {
            if (cur != "run" && onSolid()) playLoop("run");
        } else if (onSolid()) {
            if (velocity.x == 0.0f) {
                if (cur != "stand") playLoop("stand");
            } else if (cur != "run") {
                playLoop("run");
            }
        }
    }
    if (velocity.y > 0.0f && !jumpUpShown) {
        if (anim) anim->play("jumpup", 2, 0);
        jumpUpShown = true;
    }
    // Speeds down to -2 do not count as a fall and keep the stomp's air jump. At -3, say, the air
    // jump is withdrawn and jumpdown plays once.
    if (velocity.y < -2.0f) {
        bounceJumpAllowed = false;
        if (!jumpDownShown) {
            if (anim) anim->play("jumpdown", 2, 0);
            jumpDownShown = true;
        }
    }
}

SurroundingTiles Player::getSurroundingTiles() {
    TileMapLayer* layer = LevelLists::get().tileMapLayer;
    if (!layer) return {};
    return layer->getSurroundingTilesForRect(collisionRect, true);
}

void Player::startJump() {
    bounceJumpAllowed = false;
    liftJumpFrames = 0;
}

// Sets the speed rather than adding to it: each call puts the rise back to 12, whatever it had
// dropped to.
void Player::jumpKeep() { velocity.y = kJumpKeepSpeed; }
void Player::bounce() { bounceRequested = true; }

// --- tile contacts ----------------------------------------------------------------

void Player::meetLeft(TileInfo* t) {
    velocity.x = 0;
    // Puts him flush against the tile: with its right edge at x = 104 and a box 45 wide, his
    // middle goes to 104 + 22.5 = 126.5. The correction goes into nextPosition, not the current
    // position.
    nextPosition.x = t->rect.getMaxX() + getBoundingBox().size.width / 2;
}

void Player::meetRight(TileInfo* t) {
    velocity.x = 0;
    nextPosition.x = t->rect.getMinX() - getBoundingBox().size.width / 2;
}

void Player::meetBottom(TileInfo* t) { Character::meetBottom(t); }
void Player::touchBottom(TileInfo* t) { Character::touchBottom(t); }
void Player::meetTop(RectF r) { Character::meetTop(r); }
void Player::meetBottom(RectF r) { Character::meetBottom(r); }
void Player::meetLeft(RectF r) { Character::meetLeft(r); }
void Player::meetRight(RectF r) { Character::meetRight(r); }

// The placeholder is looked up by tile index and dropped from brickItems however meetTile() ends,
// so a later hit on the same tile goes straight to Character::meetTop().
void Player::meetTop(TileInfo* t) {
    LevelLists& level = LevelLists::get();
    if (TileMapLayer* layer = level.tileMapLayer) {
        const int index = layer->getTileIndex(int(t->tileCoord.x), int(t->tileCoord.y));
        auto it = level.brickItems.find(index);
        if (it != level.brickItems.end()) {
            RefPtr<Character> placeholder = it->second;   // keep it alive through the break
            meetTile(placeholder.get());
            placeholder->removeFromParent();
            level.brickItems.erase(index);
        }
    }
    Character::meetTop(t);
}

// Settles the contents first, then the tile. A power-up at this place comes out and takes
// precedence over a coin; without one, a coin brick gives its coin. After that a hidden brick
// becomes a visible used block, and any other kind goes on to breakBrick().
void Player::meetTile(Character* p) {
    DataStub* ds = DataStub::getInstance();
    TileMapLayer* layer = LevelLists::get().tileMapLayer;
    if (!layer || !p) return;
    const RectF box = p->getBoundingBox();
    const SpriteType kind = p->getTag();
    const Vec2f middle(box.getMidX(), box.getMidY());

    bool reveal = false;
    const SpriteType powerup = layer->powerupTagForPosition(middle);
    if (layer->ifPowerupTag(powerup)) {
        LevelLists::get().addSp(powerup, p->getPosition() + Vec2f(26, 26), Vec2f(0, 0));
        ds->playSound("Powerup Appears");
        if (kind == kSpHiddenBrick) {
            layer->removeTileAtPostion(middle, kSpNone);
            reveal = true;
        }
    } else if (kind == kSpCoinBrick) {
        LevelLists::get().addSp(kSpCoin, p->getPosition() - Vec2f(26, 26), Vec2f(0, 0));
    } else if (kind == kSpHiddenBrick) {
        reveal = true;
    }

    if (reveal) {
        layer->showHideTileAt(middle);   // now a visible used block
        ds->playSound("Bump");
        return;
    }
    breakBrick(kind, box, middle);
}

// Needs the tile map layer, which meetTile() has already checked. Texture and rectangle are read
// from the tile sprite before the tile is removed, because the pieces are cut from them.
void Player::breakBrick(SpriteType kind, const RectF& box, Vec2f middle) {
    DataStub* ds = DataStub::getInstance();
    TileMapLayer* layer = LevelLists::get().tileMapLayer;
    engine::Sprite* tile = layer->getTileSpAt(middle);
    if (!tile) return;   // not a breakable picture: just a bump
    engine::Texture2D* texture = tile->getTexture();
    const RectF r = tile->getTextureRect();
    // The upper right piece (qx 1, qy 1) is cut at x 13 + 13 = 26, y 13 - 13 = 0, the lower left
    // one at 0, 26: together they cover 52 x 52. Each piece starts at the centre of its own
    // quarter of the box.
    for (const Piece& piece : kPieces) {
        // One quarter of the tile picture; texture y runs downward.
        const RectF quarter(r.origin.x + 13 + 13 * piece.qx, r.origin.y + 13 - 13 * piece.qy, 26, 26);
        RefPtr<BrokenBrick> b = BrokenBrick::create(texture, quarter);
        if (!b) continue;
        layer->addChild(b.get(), 6);
        b->setAnchorPoint({0.5f, 0.5f});
        b->setPosition(box.origin.x + box.size.width / 2 + box.size.width * piece.qx / 4,
                       box.origin.y + box.size.height / 2 + box.size.height * piece.qy / 4);
        LevelLists::get().brokenBricks.push_back(b);
        b->velocity = piece.velocity;
        b->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, piece.spin * 720.0f).get()).get());
    }
    layer->removeTileAtPostion(middle, kind);
    ds->jumpHeld = false;   // breaking a brick ends the jump
    ds->playSound("Break Block");
}

// --- shooting, hurts and death ------------------------------------------------------

void Player::fire() {
    DataStub* ds = DataStub::getInstance();
    ds->initBulletNum();
    if (ds->bulletNum < 1) return;
    ds->setBulletNum(ds->bulletNum - 1);
    LevelLists::get().addSp(kSpBullet, getPosition() + Vec2f(-26, 49), Vec2f(0, 0));
    ds->playSound("Fireball");
}

// The first touch sets isProtected, so further calls cost nothing while he blinks for 2 s. The
// fatal hurt returns before the blink and leaves the protection on; the timer started by revive()
// lifts it.
void Player::hurt() {
    if (isProtected) return;
    isProtected = true;
    DataStub* ds = DataStub::getInstance();
    ds->initBloodNum();
    ds->setBloodNum(ds->bloodNum - 1);
    if (ds->bloodNum < 1) {
        letDying(kStageFailed);
        return;
    }
    ds->logEventForHurtPos();
    ds->playSound("Hurt");
    runAction(engine::Sequence::create(engine::Blink::create(2.0f, 10), engine::CallFunc::create([this] {
                                           endProtection();
                                           setVisible(true);
                                       })));
}

void Player::protect_for_time(int seconds) {
    isProtected = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(float(seconds)),
                                       engine::CallFunc::create([this] { endProtection(); })));
}

// A timed protection that runs out leaves a star's protection in place: the
// star ends its own.
void Player::endProtection() { isProtected = isInvincible; }

// Two tints of 0.125 s make one flash of 0.25 s, and 40 flashes last 10 s. The callback runs
// behind them in the same sequence, so protection and flashing end together. A second star in that
// time adds nothing.
void Player::invincible() {
    if (isInvincible) return;
    isInvincible = true;
    isProtected = true;
    auto tint = engine::TintBy::create(0.125f, 0, -255, -255);
    auto flash = engine::Sequence::create(tint, tint->reverse());
    auto end = engine::CallFunc::create([this] {
        isInvincible = false;
        isProtected = false;
    });
    engine::Node* target = heroArmature ? static_cast<engine::Node*>(heroArmature) : this;
    target->runAction(engine::Sequence::create(engine::Repeat::create(flash.get(), 40), end).get());
}

// isDying keeps further calls from repeating the death until revive() clears it. The lives are
// refilled at once, while the next screen waits 0.5 s.
void Player::letDying(StageType st) {
    if (isDying) return;
    isDying = true;
    velocity = Vec2f(0, 0);
    DataStub* ds = DataStub::getInstance();
    ds->logEventForHurtPos();
    ds->logEventForDiePos();
    ds->playSound("Player Dies");
    if (heroArmature) heroArmature->getAnimation()->play("dead", -1, -1);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this, st] {
                                           // A level that has left the screen meanwhile shows nothing.
                                           if (!engine::Director::getInstance()->isShowing(this)) return;
                                           DataStub* data = DataStub::getInstance();
                                           if (data->ifRewardVideoReady()) data->showRevive();
                                           else data->showStage(st);
                                       })));
    ds->setBloodNum(GameTuning::get().startBloodNum);   // dying refills the lives
}

void Player::revive() {
    DataStub* ds = DataStub::getInstance();
    isDying = false;
    // Only a short time is raised, to one below hurryTime: if that were 100, 0 would become 99 and
    // 150 would stay.
    if (ds->timeLeft < GameTuning::get().hurryTime) ds->timeLeft = GameTuning::get().hurryTime - 1;
    if (heroArmature) heroArmature->getAnimation()->play("stand", -1, 1);
    setPosition(safePosition);
    onGroundFlag = true;
    // Cleared so that a control held at the moment of death does not carry on by itself after the
    // revival.
    ds->rightHeld = false;
    ds->leftHeld = false;
    ds->fireHeld = false;
    ds->jumpHeld = false;
    ds->paused = false;
    protect_for_time(2);
}
