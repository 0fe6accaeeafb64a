/*
 * Moves an actor one frame at a time and settles what it touches. In step() the velocity gives a
 * proposed nextPosition, that gives collisionRect, and that selects the tiles; the meet handlers
 * then correct nextPosition and velocity before the sprite is moved. hit() throws the actor away,
 * and hit_step() moves it without looking at tiles. Both dying and being hit end in a delayed
 * action that sets isRemovable; nothing here takes the actor out of its lists.
 */
#include "world/Character.h"

#include <cstdio>
#include <vector>

#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/Hook.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/armature/Armature.h"
#include "world/HeroInWorld.h"
#include "world/LevelLists.h"
#include "world/TileMapLayer.h"

using engine::RefPtr;

namespace {

bool isHiddenBrick(const TileInfo* t) { return t->type == kSpHiddenBrick; }

// The first present tile among the keys, in the order given.
TileInfo* firstOf(SurroundingTiles& tiles, std::initializer_list<int> keys) {
    for (int key : keys) {
        if (TileInfo* t = tiles.get(key)) return t;
    }
    return nullptr;
}

// The frame a kind shows, or null with one message naming the frame and the kind.
engine::SpriteFrame* frameForKind(const std::string& frameName, int kind) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame)
        engine::logMessage(engine::LogLevel::Warning, "sprite frame \"%s\" is not loaded; kind %d not made",
                           frameName.c_str(), kind);
    return frame;
}

}  // namespace

RefPtr<Character> Character::createWithCacheNotAdd(SpriteType type, const std::string& frameName,
                                                   Vec2f position, Vec2f anchor, Vec2f offset) {
    engine::SpriteFrame* frame = frameForKind(frameName, int(type));
    if (!frame) return nullptr;
    RefPtr<Character> c(new Character());
    if (!c->initWithSpriteFrame(frame)) return nullptr;
    c->setTag(type);
    c->setAnchorPoint(anchor);
    c->setPosition(position + offset);
    return c;
}

RefPtr<Character> Character::createWithCache(SpriteType type, const std::string& frameName, Vec2f position,
                                             Vec2f anchor, Vec2f offset) {
    RefPtr<Character> c = createWithCacheNotAdd(type, frameName, position, anchor, offset);
    if (c) LevelLists::get().cachedCharacters.push_back(c);
    return c;
}

bool Character::initWithFrameAndTag(const char* frameName, int tag) {
    engine::SpriteFrame* frame = frameForKind(frameName, tag);
    if (!frame) return false;
    // Sprite::initWithSpriteFrame would run this init again.
    if (!engine::Sprite::init()) return false;
    setTag(tag);
    setSpriteFrame(frame);
    LevelLists::get().cachedCharacters.push_back(this);
    return true;
}

Character::Character() { actionCache.reserve(10); }

Character::~Character() = default;

// --- life events and queries ------------------------------------------------

void Character::letDying(StageType) {
    isDying = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this] { isRemovable = true; })));
}

void Character::hit(Vec2f v) {
    // A second hit would widen the limits by ten again and start another spin, so only the first
    // one counts.
    if (isHit) return;
    isHit = true;
    DataStub::getInstance()->playSound("Hit");
    readyFallSolid();
    if (armature) armature->getAnimation()->stop();
    setAnchorPoint({0.5f, 0.5f});
    // At or above the horizontal limit accelerate() can refuse a change and put the older
    // pendingVelocity.x back into velocity.x; the wider limits leave room for the knock-back speed
    // set below.
    velocityLimit.x *= 10.0f;
    velocityLimit.y *= 10.0f;
    const bool right = v.x > 0.0f;
    velocity = right ? Vec2f(8, 12) : Vec2f(-8, 12);
    // 1800 degrees are five full turns in two seconds; with the two seconds of delay the actor
    // becomes removable after four. A v.x of zero takes the left branch.
    runAction(engine::Sequence::create(engine::RotateBy::create(2.0f, right ? 1800.0f : -1800.0f),
                                       engine::DelayTime::create(2.0f),
                                       engine::CallFunc::create([this] { isRemovable = true; })));
}

bool Character::isArmor() { return false; }
bool Character::isLift() { return false; }
bool Character::canOnLift() { return true; }
void Character::riseCoin(int) { LevelLists::get().addSp(kSpCoin, getPosition(), Vec2f(0, 0)); }
void Character::meet() {}
void Character::hurt() {}

// --- tile contacts --------------------------------------------------------------

void Character::meetTop(TileInfo* t) {
    velocity.y = 0;
    // For an actor whose position is its foot: under a tile with its lower edge at 96, a box 32
    // high is put at 64.
    nextPosition.y = t->rect.getMinY() - getBoundingBox().size.height;
}

void Character::meetBottom(TileInfo* t) {
    velocity.y = 0;
    nextPosition.y = t->rect.getMaxY();
    if (stopOnLanding) velocity.x = 0;
}

void Character::touchBottom(TileInfo*) {}
void Character::meetLeft(TileInfo*) { velocity.x = -velocity.x; }
void Character::meetRight(TileInfo*) { velocity.x = -velocity.x; }

void Character::meetTop(RectF r) {
    // This TileInfo lives only for the call, so an override must not keep the pointer. The other
    // three wrappers work the same way.
    TileInfo t{r, {}, kSpNone};
    meetTop(&t);
}

void Character::meetBottom(RectF r) {
    TileInfo t{r, {}, kSpNone};
    meetBottom(&t);
}

void Character::meetLeft(RectF r) {
    TileInfo t{r, {}, kSpNone};
    meetLeft(&t);
}

void Character::meetRight(RectF r) {
    TileInfo t{r, {}, kSpNone};
    meetRight(&t);
}

// --- the step ---------------------------------------------------------------------

void Character::setDirection() {
    if (!armature) return;
    // The armature pictures face left.
    if (velocity.x > 0.0f) armature->setScaleX(-1.0f);
    else if (velocity.x < 0.0f) armature->setScaleX(1.0f);
}

SurroundingTiles Character::getSurroundingTiles() {
    TileMapLayer* layer = LevelLists::get().tileMapLayer;
    if (!layer) return {};
    return layer->getSurroundingTilesForRect(collisionRect, false);
}

RectF Character::collisionRectAt(Vec2f n) const {
    const RectF s = getBoundingBox();
    if (armature) {
        const RectF a = armature->getBoundingBox();
        // The armature's box is relative to the sprite's lower left corner, and the result reaches
        // from the foot up to the armature's top. With n (100, 200), a sprite 40 wide and an
        // armature box at (5, 4) of 30 by 50, it is x 85, y 200, width 30, height 54.
        return {n.x + a.origin.x - s.size.width / 2, n.y, a.size.width, a.origin.y + a.size.height};
    }
    if (getAnchorPoint() == Vec2f(0.5f, 0.5f))
        return {n.x - s.size.width / 2, n.y - s.size.height / 2, s.size.width, s.size.height};
    return {n.x - s.size.width / 2, n.y, s.size.width, s.size.height};
}

void Character::step() {
    setDirection();
    accelerate();
    // carryOffset moves the actor without entering its velocity: velocity.x 2 with a carry of 1
    // moves it 3, and the velocity stays 2, so the carry does not build up.
    nextPosition = getPosition() + velocity + carryOffset;
    collisionRect = collisionRectAt(nextPosition);
    SurroundingTiles tiles = getSurroundingTiles();
    // accelerate() has already used the flag of the frame before, so an actor that walks off an
    // edge starts to gain downward speed one frame later.
    onGroundFlag = resolveTileContacts(tiles);
    setPosition(nextPosition);
}

bool Character::resolveTileContacts(SurroundingTiles& tiles) {
    const RectF& box = collisionRect;

    // Ceiling: no kind test, so a hidden brick (only in the hero's query) stops a rise.
    if (TileInfo* t = firstOf(tiles, {2, 3, 1})) {
        if (t->rect.intersectsRect(box)) {
            const RectF o = DataStub::getOverlapRect(t->rect, box);
            // The casts cut off fractions, so an overlap of 1.9 counts as 1 and is ignored, while
            // 2.0 counts. A graze at a corner therefore does not stop a jump.
            if (int(o.size.width) > 1 && int(o.size.height) > 1 && velocity.y > 0.0f) meetTop(t);
        }
    }

    // Floor: a present middle tile decides alone, even when it misses the box.
    bool ground = false;
    auto land = [&](TileInfo* t) {
        // Only a falling actor is placed on the tile. One that rests or rises through the contact
        // still gets touchBottom and counts as on the ground.
        if (velocity.y < 0.0f) meetBottom(t);
        touchBottom(t);
        ground = true;
    };
    if (TileInfo* t = tiles.get(9)) {
        if (!isHiddenBrick(t) && t->rect.intersectsRect(box)) land(t);
    } else if (TileInfo* c = firstOf(tiles, {8, 10})) {
        if (!isHiddenBrick(c) && c->rect.intersectsRect(box) &&
            int(DataStub::getOverlapRect(c->rect, box).size.width) > 1)
            land(c);
    }

    if (TileInfo* t = firstOf(tiles, {4, 6})) {
        // The sign test lets an actor that has just turned round leave the wall; without it, an
        // overlap left over in the next frame would turn it back.
        if (!isHiddenBrick(t) && t->rect.intersectsRect(box) && velocity.x < 0.0f) meetLeft(t);
    }
    if (TileInfo* t = firstOf(tiles, {5, 7})) {
        if (!isHiddenBrick(t) && t->rect.intersectsRect(box) && velocity.x > 0.0f) meetRight(t);
    }
    return ground;
}

void Character::hit_step() {
    setDirection();
    accelerate();
    nextPosition = getPosition() + velocity;
    // Set after accelerate(), so these values count from the next frame on; the first frame after
    // a hit still uses the limits that hit() widened.
    acceleration = kGravity;
    velocityLimit = kHitMaxSpeed;
    readyFallSolid();
    setPosition(nextPosition);
}

// --- contacts with other characters ---------------------------------------------

void Character::beforeMeet() {
    if (isDying) return;
    HeroInWorld* heroes = Hook<HeroInWorld>::get();
    Character* hero = heroes ? heroes->hero() : nullptr;
    // The throw follows the hero's direction, and a hero without horizontal speed throws to the
    // left. meet() still runs afterwards, so an override that must ignore a thrown actor has to
    // test isHit.
    if (hero && heroes->isHeroInvincible() && getTag() != kSpBoss && getTag() != kSpBullet) hit(hero->velocity);
    meet();
}

bool Character::stepOnTop(Character* other) {
    if (isHit || !other) return false;
    const RectF o = DataStub::getOverlapRect(other->getBoundingBox(), ownRect);
    // The closing speed, positive when other comes down onto this actor: at rest under a hero
    // falling at -6 it is 6. A lift reads pendingVelocity.y, which meetBottom does not set to zero
    // as it does velocity.y.
    const float rel = velocity.y - (isLift() ? other->pendingVelocity.y : other->velocity.y);
    // At a speed of 6 an overlap of 30 by 8 is a landing and one of 8 by 30 is a side contact;
    // above 10 the shape no longer matters. In both cases the overlap must start exactly at
    // other's position. ownRect is used as stored, so it has to be up to date before the call.
    return ((o.size.width >= o.size.height && rel > 0.0f) || rel > 10.0f) &&
           o.origin.y == other->getPositionY();
}

bool Character::stepOnTopWithSound() {
    DataStub* ds = DataStub::getInstance();
    HeroInWorld* heroes = Hook<HeroInWorld>::get();
    const bool on = stepOnTop(heroes ? heroes->hero() : nullptr);
    if (on) ds->playSound("Step On");
    return on;
}

// --- frame animations -------------------------------------------------------------

void Character::addActionWithCache(const std::string& name, const std::string& prefix, int count, float delay) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<RefPtr<engine::SpriteFrame>> frames;
    frames.reserve(count > 0 ? size_t(count) : 0);
    for (int i = 1; i <= count; ++i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", i);
        const std::string frameName = prefix + digits + ".png";
        if (engine::SpriteFrame* f = cache->getSpriteFrameByName(frameName)) frames.emplace_back(f);
        else
            engine::logMessage(engine::LogLevel::Warning, "animation \"%s\": sprite frame \"%s\" is not loaded",
                               name.c_str(), frameName.c_str());
    }
    // Missing frames are skipped; an animation without any frame is not stored.
    if (frames.empty()) return;
    actionCache[name] = engine::Animate::create(engine::Animation::create(frames, delay, 1).get());
}

void Character::play(const std::string& name) {
    if (name == currentActionName) return;
    // Noted before the lookup, so a name without a stored animation is searched for once and not
    // again on each repeated call.
    currentActionName = name;
    auto it = actionCache.find(name);
    if (it == actionCache.end()) return;
    // The stored action stays a template and each run gets its own copy. The cast below relies on
    // the entry being an interval action, as the Animate from addActionWithCache is.
    RefPtr<engine::Action> copy = it->second->clone();
    runAction(engine::RepeatForever::create(static_cast<engine::ActionInterval*>(copy.get())).get());
}

void Character::playOnce(const std::string& name) {
    auto it = actionCache.find(name);
    // An animation whose frames were all missing was never stored, so asking for it does nothing.
    if (it == actionCache.end()) return;
    runAction(it->second->clone().get());
}
