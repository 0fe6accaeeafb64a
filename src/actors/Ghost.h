// A ghost circling a fixed point counter-clockwise, always facing the hero.
// It ignores tiles and gravity, cannot be stomped, and bullets pass through
// it (the frame update does not shoot at it); every touch hurts the hero.
#pragma once

#include "actors/ArmatureCharacter.h"
#include "actors/IgnoresTiles.h"

class Ghost : public IgnoresTiles<ArmatureCharacter> {
public:
    static RefPtr<Ghost> create();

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
    Vec2f circleCentre;                  // set by the spawner
    int circleRadius = 156;
    float circleAngle = 0;               // radians
    float circleStep = 0.013962667f;     // 0.8 degrees a frame
    float circleLimit = 6.2832f;         // a little over a full turn: back to 0

protected:
    Ghost() = default;
};
