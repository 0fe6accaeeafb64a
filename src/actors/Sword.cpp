/*
 * Sets up an animated blade that stays in place: the empty hit() and step() replace the inherited
 * reactions to bullets and the inherited movement, leaving the armature's animation and the hurt
 * on touch.
 */
#include "actors/Sword.h"

#include "actors/Player.h"
#include "engine/armature/Armature.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{56, 40};
constexpr int kTag = kSpSword;
const Vec2f kArmatureOffset{28, 0};
const char* const kArmatureName = "sword";
const char* const kInitAction = "run";

constexpr float kSwingSpeedScale = 0.5f;
}  // namespace

RefPtr<Sword> Sword::create() {
    RefPtr<Sword> s(new Sword());
    if (!s->init()) return nullptr;
    return s;
}

bool Sword::init() {
    if (!ArmatureCharacter::init()) return false;
    // Has to follow the base set-up, which makes the armature. At 0.5 the swing runs at half speed
    // and takes twice as long.
    armature->getAnimation()->setSpeedScale(kSwingSpeedScale);
    return true;
}

void Sword::hit(Vec2f) {}
bool Sword::canOnLift() { return false; }
void Sword::step() {}

void Sword::meet() {
    if (Player* hero = LevelLists::get().player) hero->hurt();
}

engine::SizeF Sword::getContentSizeMy() { return kContentSize; }
int Sword::getTagMy() { return kTag; }
Vec2f Sword::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Sword::getArmatureNameMy() { return kArmatureName; }
std::string Sword::getInitActionMy() { return kInitAction; }
