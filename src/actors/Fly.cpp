#include "actors/Fly.h"

#include "actors/Player.h"
#include "engine/armature/Armature.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{55, 50};
constexpr int kTag = kSpFly;
const Vec2f kArmatureOffset{28, 0};
const char* const kArmatureName = "fly";
const char* const kInitAction = "fly";

constexpr float kGravityY = -0.3f;
// Each bounce off a floor starts at this upward speed.
constexpr float kBounceSpeed = 10;
// A stomped walker plays its squash quickly, then goes.
constexpr float kDeathSpeedScale = 5;
}  // namespace

RefPtr<Fly> Fly::create() {
    RefPtr<Fly> f(new Fly());
    if (!f->init()) return nullptr;
    return f;
}

bool Fly::init() {
    if (!ArmatureCharacter::init()) return false;
    acceleration.y = kGravityY;
    return true;
}

void Fly::hit(Vec2f v) { Character::hit(v); }

void Fly::step() { Character::step(); }

void Fly::meetBottom(TileInfo* t) {
    if (flyState == kFlying) {
        velocity.y = kBounceSpeed;
        nextPosition.y = t->rect.getMaxY();
        return;
    }
    flyState = kWalking;
    Character::meetBottom(t);
}

// Only a flying fly rises: it drops this step's vertical move and turns down.
void Fly::meetTop(TileInfo* t) {
    if (flyState != kFlying) {
        Character::meetTop(t);
        return;
    }
    velocity.y = -velocity.y;
    nextPosition.y = getPositionY();
}

void Fly::meet() {
    Player* hero = LevelLists::get().player;
    switch (flyState) {
        case kFlying:
            if (stepOnTopWithSound()) {
                // It loses its wings and drops straight, keeping its walk.
                flyState = kFalling;
                if (hero) hero->bounce();
                if (armature) armature->getAnimation()->play("run", -1, 1);
                velocity.y = 0;
            } else if (hero) {
                hero->hurt();
            }
            return;
        case kWalking:
            if (stepOnTopWithSound()) {
                letDying(kStageFailed);
                if (hero) hero->bounce();
                if (armature) {
                    armature->getAnimation()->setSpeedScale(kDeathSpeedScale);
                    armature->getAnimation()->play("death1", -1, 0);
                }
                riseCoin(1);
            } else if (hero) {
                hero->hurt();
            }
            return;
        default:
            return;   // falling: harmless until it lands
    }
}

engine::SizeF Fly::getContentSizeMy() { return kContentSize; }
int Fly::getTagMy() { return kTag; }
Vec2f Fly::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Fly::getArmatureNameMy() { return kArmatureName; }
std::string Fly::getInitActionMy() { return kInitAction; }
