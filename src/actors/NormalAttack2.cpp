#include "actors/NormalAttack2.h"

#include "world/LevelLists.h"
#include "world/TileMapLayer.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{56, 45};
constexpr int kTag = kTagNormalAttack2;
const Vec2f kArmatureOffset{28, 0};
const char* const kArmatureName = "normal_attack2";
const char* const kInitAction = "run";

// Frames of standing still after turning at a ledge.
constexpr int kTurnPauseFrames = 20;
}  // namespace

RefPtr<NormalAttack2> NormalAttack2::create() {
    RefPtr<NormalAttack2> n(new NormalAttack2());
    if (!n->init()) return nullptr;
    return n;
}

bool NormalAttack2::init() { return NormalAttack::init(); }

void NormalAttack2::step() {
    // The pause freezes everything, gravity included: it does not fall even
    // when the ground under it has gone.
    if (turnPause >= 1) {
        --turnPause;
        return;
    }
    Normal1::step();
    if (!onGroundFlag) return;
    TileMapLayer* layer = LevelLists::get().tileMapLayer;
    if (!layer) return;
    // Both tests may fire in one frame (no ground under either corner): the
    // speed is then reversed twice and keeps its direction.
    if (layer->noBottomLeftSolid(collisionRect) && velocity.x < 0) {
        velocity.x = -velocity.x;
        turnPause = kTurnPauseFrames;
    }
    if (layer->noBottomRightSolid(collisionRect) && velocity.x > 0) {
        velocity.x = -velocity.x;
        turnPause = kTurnPauseFrames;
    }
}

engine::SizeF NormalAttack2::getContentSizeMy() { return kContentSize; }
int NormalAttack2::getTagMy() { return kTag; }
Vec2f NormalAttack2::getArmatureOffsetMy() { return kArmatureOffset; }
std::string NormalAttack2::getArmatureNameMy() { return kArmatureName; }
std::string NormalAttack2::getInitActionMy() { return kInitAction; }
