// The boss: a big walker with 100 hit points and a bar over its head. It
// cannot be stomped and the invincible hero does not knock it away; only
// bullets hurt it, 20 a hit, one hit per 2-second blink, so five separated
// hits kill it. After each hit it stands still for 30 frames, then heads for
// the hero. Dead, it plays "death2" and "Boss Death"; it is defeated when the
// sound has finished (1.5 s after its death without sound). The play scene
// ends a boss level once every boss is defeated.
#pragma once

#include <memory>

#include "actors/ArmatureCharacter.h"

namespace engine {
class Node;
namespace ui {
class LoadingBar;
}
}  // namespace engine

class Boss : public ArmatureCharacter {
public:
    static RefPtr<Boss> create();
    ~Boss() override;

    bool init() override;
    // The striker's velocity is not used.
    void hit(Vec2f v) override;
    void step() override;
    void meet() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    // --- fields, in declaration order -------------------------------------
    float hp = 100;              // 0..100; 0 is dead
    bool isDefeated = false;     // the death is over
    float damagePerHit = 20;
    bool hitLocked = false;      // further hits are ignored while set
    int hitPause = 30;           // frames of standing still after a hit
    int pauseFrames = 0;         // frames left of the current pause
    engine::ui::LoadingBar* hpBar = nullptr;   // inside hpNode; nullptr without a bar
    engine::Node* hpNode = nullptr;            // a child of the armature; nullptr without a bar
    Vec2f walkVelocity{-4, 0};   // walking left; negated to walk right

protected:
    Boss() = default;

private:
    void addHpBar();
    void die();
    // The death sound's end may be reported after this boss is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
