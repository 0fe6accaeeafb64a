#include "actors/Normal1.h"

#include <cmath>

#include "actors/Player.h"
#include "data/Constants.h"
#include "engine/armature/Armature.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{58, 40};
constexpr int kTag = kSpNormal1;
const Vec2f kArmatureOffset{28, 0};
const char* const kArmatureName = "normal1";
const char* const kInitAction = "run";

// A stomped walker plays its squash quickly, then goes.
constexpr float kDeathSpeedScale = 5;
}  // namespace

RefPtr<Normal1> Normal1::create() {
    RefPtr<Normal1> n(new Normal1());
    if (!n->init()) return nullptr;
    return n;
}

bool Normal1::init() { return ArmatureCharacter::init(); }

void Normal1::step() {
    // A walker that has landed walks left at speed 1, unless it already walks
    // at speed 1 either way (a released walker keeps its flight until then).
    if (onSolid() && std::fabs(velocity.x) != std::fabs(kInitialVelocity.x)) velocity.x = kInitialVelocity.x;
    Character::step();
}

void Normal1::meet() {
    Player* hero = LevelLists::get().player;
    if (stepOnTopWithSound()) {
        letDying(kStageFailed);
        if (hero) hero->bounce();
        armature->getAnimation()->setSpeedScale(kDeathSpeedScale);
        playOnce("death1");
        riseCoin(1);
        return;
    }
    if (hero) hero->hurt();
}

engine::SizeF Normal1::getContentSizeMy() { return kContentSize; }
int Normal1::getTagMy() { return kTag; }
Vec2f Normal1::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Normal1::getArmatureNameMy() { return kArmatureName; }
std::string Normal1::getInitActionMy() { return kInitAction; }
