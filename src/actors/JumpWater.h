// A water creature that leaps up and to the left out of the level every 180
// frames, falls back through the tiles and waits under its home. Stomped it dies and is knocked
// away for a coin; any other touch hurts the hero; a shot knocks it away.
#pragma once

#include "actors/ArmatureCharacter.h"
#include "actors/IgnoresTiles.h"

class JumpWater : public IgnoresTiles<ArmatureCharacter> {
public:
    static RefPtr<JumpWater> create();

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
    Vec2f leapOrigin;              // where each leap starts; set by the spawner
    Vec2f leapVelocity{-10, 12};   // velocity at the start of each leap
    int leapPeriod = 180;          // frames between two leaps
    int leapFrames = 0;            // frames counted towards the next leap

protected:
    JumpWater() = default;
};
