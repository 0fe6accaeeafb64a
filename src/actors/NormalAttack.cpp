/*
 * Gives a Normal1 walker its own picture: construction runs Normal1's set-up unchanged, and the
 * overridden getters answer with this kind's size, tag, armature offset, armature name and first
 * animation, while stepping and the hero's touch stay with Normal1.
 */
#include "actors/NormalAttack.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{56, 45};
constexpr int kTag = kTagNormalAttack;
const Vec2f kArmatureOffset{28, 0};
const char* const kArmatureName = "normal_attack";
const char* const kInitAction = "run";
}  // namespace

RefPtr<NormalAttack> NormalAttack::create() {
    RefPtr<NormalAttack> n(new NormalAttack());
    if (!n->init()) return nullptr;
    return n;
}

bool NormalAttack::init() { return Normal1::init(); }

engine::SizeF NormalAttack::getContentSizeMy() { return kContentSize; }
int NormalAttack::getTagMy() { return kTag; }
Vec2f NormalAttack::getArmatureOffsetMy() { return kArmatureOffset; }
std::string NormalAttack::getArmatureNameMy() { return kArmatureName; }
std::string NormalAttack::getInitActionMy() { return kInitAction; }
