// A winged enemy that hops along: it bounces off every floor and drifts left,
// turning back at walls. A stomp takes its wings (it drops, harmless, and
// walks on after landing); a stomp on the walker kills it for a coin. Any
// other touch hurts the hero; a shot knocks it away.
#pragma once

#include "actors/ArmatureCharacter.h"

class Fly : public ArmatureCharacter {
public:
    // The states of flyState.
    static constexpr int kFlying = 0;
    static constexpr int kWalking = 1;
    static constexpr int kFalling = 2;   // lost its wings, not landed yet

    static RefPtr<Fly> create();

    bool init() override;
    void hit(Vec2f v) override;
    using Character::meetBottom;
    using Character::meetTop;
    void meetTop(TileInfo* t) override;
    void meetBottom(TileInfo* t) override;
    void step() override;
    void meet() override;

    engine::SizeF getContentSizeMy() override;
    int getTagMy() override;
    Vec2f getArmatureOffsetMy() override;
    std::string getArmatureNameMy() override;
    std::string getInitActionMy() override;

    // --- fields, in declaration order -------------------------------------
    int flyState = kFlying;

protected:
    Fly() = default;
};
