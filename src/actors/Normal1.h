// The walking enemy the hero can stomp: walks left at speed 1 once it stands
// on something, turns back at walls, walks off ledges. A stomp kills it and
// yields a coin; any other touch hurts the hero; a bullet knocks it away.
#pragma once

#include "actors/ArmatureCharacter.h"

class Normal1 : public ArmatureCharacter {
public:
    static RefPtr<Normal1> create();

    bool init() override;
    void step() override;
    void meet() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

protected:
    Normal1() = default;
};
