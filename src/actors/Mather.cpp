#include "actors/Mather.h"

#include <cmath>

#include "actors/Player.h"
#include "data/Constants.h"
#include "engine/armature/Armature.h"
#include "world/LevelLists.h"
#include "world/TileMapLayer.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{90, 70};
constexpr int kTag = kSpMather;
const Vec2f kArmatureOffset{45, 0};
const char* const kArmatureName = "mather";
const char* const kInitAction = "fly";

// Farther than this from the hero it chases; at exactly this it is near.
constexpr float kChaseDistance = 260;
constexpr float kChaseAcceleration = 0.3f;
constexpr float kBrakeAcceleration = 0.2f;
// A released walker appears a tile above and is thrown up and to the right.
const Vec2f kReleaseOffset{0, 52};
const Vec2f kReleaseVelocity{10, 10};
// Keys of the tiles above (1-3) and beside (4-7) a box.
constexpr int kLastSideKey = 7;
}  // namespace

RefPtr<Mather> Mather::create() {
    RefPtr<Mather> m(new Mather());
    if (!m->init()) return nullptr;
    return m;
}

bool Mather::init() {
    if (!ArmatureCharacter::init()) return false;
    acceleration.y = 0;
    return true;
}

void Mather::hit(Vec2f v) { Character::hit(v); }
bool Mather::canOnLift() { return false; }

void Mather::step() {
    setDirection();
    const Vec2f x = getPosition();

    // The count restarts whether or not a walker could be released.
    if (++spawnFrames >= spawnPeriod) {
        spawnFrames = 0;
        if (!isInTile()) LevelLists::get().addSp(kSpNormal1, x + kReleaseOffset, kReleaseVelocity);
    }

    acceleration.y = 0;
    if (std::fabs(heroPosition.x - x.x) > kChaseDistance) {
        // Once it has had to chase, it stays allowed twice the hero's walking speed.
        velocityLimit.x = 2 * kHeroMaxSpeed.x;
        acceleration.x = x.x > heroPosition.x ? -kChaseAcceleration : kChaseAcceleration;
    } else if (std::fabs(double(velocity.x)) > 0.6 * double(kMaxSpeed.x) &&
               std::fabs(double(heroVelocity.x)) < 0.5 * double(kMaxSpeed.x)) {
        // Near a hero who hardly moves, a fast mother brakes.
        acceleration.x = velocity.x > 0 ? -kBrakeAcceleration : kBrakeAcceleration;
    } else {
        acceleration.x = 0;
    }
    accelerate();
    setPosition(x + velocity);
}

bool Mather::isInTile() {
    TileMapLayer* layer = LevelLists::get().tileMapLayer;
    if (!layer || !armature) return false;
    const Vec2f x = getPosition();
    const RectF a = armature->getBoundingBox();
    const RectF box(x.x + a.origin.x - getBoundingBox().size.width / 2, x.y + a.origin.y, a.size.width,
                    a.size.height);
    const SurroundingTiles tiles = layer->getSurroundingTilesForRect(box, false);
    for (int key = SurroundingTiles::kFirstKey; key <= kLastSideKey; ++key)
        if (tiles.has(key)) return true;
    return false;
}

void Mather::meet() {
    Player* hero = LevelLists::get().player;
    if (stepOnTopWithSound()) {
        letDying(kStageFailed);
        if (hero) hero->bounce();
        hit(heroVelocity);
        riseCoin(1);
        return;
    }
    if (hero) hero->hurt();
}

engine::SizeF Mather::getContentSizeMy() { return kContentSize; }
int Mather::getTagMy() { return kTag; }
Vec2f Mather::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Mather::getArmatureNameMy() { return kArmatureName; }
std::string Mather::getInitActionMy() { return kInitAction; }
