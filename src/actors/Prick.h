// A spiky walker: walks and turns at walls like any character, cannot be
// stomped (every touch hurts the hero), can be shot (the character's hit).
#pragma once

#include "actors/ArmatureCharacter.h"

class Prick : public ArmatureCharacter {
public:
    static RefPtr<Prick> create();

    bool init() override;
    void meet() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

protected:
    Prick() = default;
};
