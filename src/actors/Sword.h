// A blade fixed in the level: never moves, ignores tiles and lifts, is not
// affected by bullets, and hurts the hero on every touch.
#pragma once

#include "actors/ArmatureCharacter.h"
#include "actors/IgnoresTiles.h"

class Sword : public IgnoresTiles<ArmatureCharacter> {
public:
    static RefPtr<Sword> create();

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

protected:
    Sword() = default;
};
