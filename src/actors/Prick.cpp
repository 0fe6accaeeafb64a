/*
 * Supplies the constants for a walker and replaces its reaction to being touched: whatever the
 * side, the contact is passed to the hero's hurt(), or ignored when the level has no hero.
 */
#include "actors/Prick.h"

#include "actors/Player.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{120, 56};
constexpr int kTag = kSpPrick;
const Vec2f kArmatureOffset{58, 0};
const char* const kArmatureName = "prick";
const char* const kInitAction = "run";
}  // namespace

RefPtr<Prick> Prick::create() {
    RefPtr<Prick> p(new Prick());
    if (!p->init()) return nullptr;
    return p;
}

bool Prick::init() { return ArmatureCharacter::init(); }

// Its spikes hurt from above as well.
void Prick::meet() {
    // May be called on every frame of a contact: hurt() returns at once while the hero is
    // protected.
    if (Player* hero = LevelLists::get().player) hero->hurt();
}

engine::SizeF Prick::getContentSizeMy() { return kContentSize; }
int Prick::getTagMy() { return kTag; }
Vec2f Prick::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Prick::getArmatureNameMy() { return kArmatureName; }
std::string Prick::getInitActionMy() { return kInitAction; }
