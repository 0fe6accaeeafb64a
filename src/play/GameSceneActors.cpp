// One character of the frame update: visibility and activation by its
// distance from the view (a hidden sleeper's armature is not posed), its own
// step, bullets and lifts against it, the hero's carry, and the hero's touch.
#include "actors/Lift.h"
#include "actors/Player.h"
#include "data/Constants.h"
#include "engine/armature/Armature.h"
#include "play/ActorQueries.h"
#include "play/GameScene.h"
#include "world/Character.h"
#include "world/TileMapLayer.h"

namespace {
// An actor sleeps this far behind the view's left edge and wakes this close
// to its right edge.
constexpr float kSleepBehind = 600;
constexpr float kWakeAhead = 150;
// A bullet this far off the design width on either side is dropped.
constexpr float kBulletMargin = 100;
}  // namespace

void GameScene::updateCharacter(Character* x) {
    const SpriteType kind = x->getTag();
    const Vec2f screen = frame_.scenePos + x->getPosition();
    showAndActivate(x, kind, screen);
    if (!x->isActive) return;
    if (x->isHit) {
        x->hit_step();
        return;
    }
    if (x->isDying) return;
    const RectF box = collisionBoxOf(x);
    if (bulletLeftScreen(x, kind, screen)) return;
    const bool actor = TileMapLayer::ifSpTag(kind);
    if (actor) x->step();
    if (Lift* lift = ActorQueries::asLift(x)) liftGrid_.moved(lift);
    recordHero(x, box);
    if (actor) {
        if (kind != kSpBullet) bulletsAgainst(x, kind, box);
        if (!x->isLift()) liftsUnder(x, box);
    }
    if (!actor || x->isLift()) x->carryOffset = Vec2f(0, 0);
    carryHero();
    if (touches(x, box, frame_.heroBox)) heroMeets(x, kind, box);
}

// The bullet source keeps its own visibility (it hides while taken).
void GameScene::showAndActivate(Character* x, SpriteType kind, Vec2f screen) {
    if (kind != kSpUnlimitedBulletPowerup) x->setVisible(viewWindow.containsPoint(screen));
    const RectF& v = frame_.visible;
    if (screen.x < v.getMinX() - kSleepBehind)
        x->inactive();
    else if (screen.x < v.getMaxX() + kWakeAhead)
        x->active();
    // Nothing looks at a sleeping actor out of sight: its armature's clock runs
    // on without posing the bones, until it wakes or comes into view.
    if (x->armature) x->armature->setPoseFrozen(!x->isActive && !x->isVisible());
}

// An armature character is boxed by its armature, centred on its own width.
RectF GameScene::collisionBoxOf(Character* x) const {
    const RectF own = x->getBoundingBox();
    if (!x->armature) return own;
    const RectF a = x->armature->getBoundingBox();
    const Vec2f p = x->getPosition();
    return RectF(p.x + a.origin.x - own.size.width / 2, p.y + a.origin.y, a.size.width, a.size.height);
}

// The limits are those of the design width, whatever the screen's.
bool GameScene::bulletLeftScreen(Character* x, SpriteType kind, Vec2f screen) {
    if (kind != kSpBullet) return false;
    if (screen.x >= -kBulletMargin && screen.x <= kDesignSize.width + kBulletMargin) return false;
    x->isRemovable = true;
    return true;
}

void GameScene::recordHero(Character* x, const RectF& box) {
    x->heroPosition = frame_.heroPos;
    x->heroVelocity = hero->velocity;
    x->heroRect = frame_.heroBox;
    x->ownRect = box;
}

// Ghosts, the bullet source, gems and power-ups are not shot at.
void GameScene::bulletsAgainst(Character* x, SpriteType kind, const RectF& box) {
    if (kind == kSpGhost || kind == kSpUnlimitedBulletPowerup || kind == kSpGem || TileMapLayer::ifPowerupTag(kind))
        return;
    for (Character* b : bullets_) {
        if (b == x || ActorQueries::isSpent(b)) continue;
        const engine::SizeF size = b->getContentSize();
        const RectF r(b->getPosition().x - size.width / 2, b->getPosition().y - size.height / 2, size.width,
                      size.height);
        if (!touches(x, box, r) || x->isDying) continue;
        x->hit(b->velocity);
        b->hit(Vec2f(-b->velocity.x, -b->velocity.y));
    }
}

// Lands x on the lifts under it, in list order, and tells it which carries it.
void GameScene::liftsUnder(Character* x, const RectF& box) {
    if (!x->canOnLift()) {
        x->onLiftFlag = false;
        x->carryOffset = Vec2f(0, 0);
        return;
    }
    for (Lift* lift : liftGrid_.near(box)) {
        const RectF liftBox = lift->getBoundingBox();
        if (!touches(x, box, liftBox) || !lift->landsRider(x) || !lift->stepOnTop(x)) continue;
        x->meetBottom(liftBox);
        x->setPosition(x->nextPosition);
    }
    Lift* carrier = liftCarrying(x);
    x->onLiftFlag = carrier != nullptr;
    const bool side = carrier && carrier->getTag() == kSpSideLift;
    x->carryOffset = side ? Vec2f(carrier->liftSpeed, 0) : Vec2f(0, 0);
}

// Only a side lift carries the hero along.
void GameScene::carryHero() {
    for (Lift* lift : liftGrid_.near(hero->getBoundingBox())) {
        if (lift->getTag() != kSpSideLift || !lift->spOnLift(hero)) continue;
        hero->carryOffset = Vec2f(lift->liftSpeed, 0);
        return;
    }
    hero->carryOffset = Vec2f(0, 0);
}

bool GameScene::touches(Character* x, const RectF& box, const RectF& r) const {
    if (!r.intersectsRect(box)) return false;
    return !x->armature || ifCollideWithBones(x, r);
}

Lift* GameScene::liftCarrying(Character* c) {
    if (!c->canOnLift()) return nullptr;
    for (Lift* lift : liftGrid_.near(c->getBoundingBox()))
        if (lift->spOnLift(c)) return lift;
    return nullptr;
}
