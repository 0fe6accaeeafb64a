// A fireball that shoots straight up out of the level every 180 frames,
// rises about 312 units and falls back through whatever is there. It ignores
// tiles, cannot be stomped or shot, and hurts the hero on every touch.
#pragma once

#include "actors/ArmatureCharacter.h"
#include "actors/IgnoresTiles.h"

class JumpFire : public IgnoresTiles<ArmatureCharacter> {
public:
    static RefPtr<JumpFire> create();

    bool init() override;
    void hit(Vec2f v) override;
    bool canOnLift() override;
    void step() override;
    void meet() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    // --- fields, in declaration order -------------------------------------
    Vec2f leapOrigin;            // where each leap starts; set by the spawner
    Vec2f leapVelocity{0, 16};   // velocity at the start of each leap
    int leapFrames = 0;          // frames counted towards the next leap

protected:
    JumpFire() = default;
};
