// The turret: fixed in the level, stepped from its creation on wherever it
// is, it fires a creeping shot at its first step and then every 301 steps.
// Bullets do not affect it and touching it does nothing.
#pragma once

#include "actors/ArmatureCharacter.h"
#include "actors/IgnoresTiles.h"

class BatteryAttack : public IgnoresTiles<ArmatureCharacter> {
public:
    static RefPtr<BatteryAttack> create();

    bool init() override;
    void hit(Vec2f v) override;
    bool canOnLift() override;
    void step() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    // Plays the firing movement and asks for a shot at the muzzle.
    void fire();

    // --- fields, in declaration order -------------------------------------
    int firePeriod = 300;         // a shot comes when the count exceeds this
    int fireFrames = 300;         // counted towards the next shot; 300: fire at the first step
    Vec2f muzzleOffset{-130, 78};   // where a shot is asked for, from the turret's position

protected:
    BatteryAttack() = default;
};
