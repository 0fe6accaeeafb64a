// A creature in a pipe: its picture sinks out of sight, stays hidden, rises
// and stays up, over and over, seen through a 104 x 156 window at its own
// origin. It never moves itself; every touch hurts the hero; a bullet knocks
// it away.
#pragma once

#include "actors/ArmatureCharacter.h"
#include "actors/IgnoresTiles.h"

class Sewer : public IgnoresTiles<ArmatureCharacter> {
public:
    static RefPtr<Sewer> create();

    // Its own set-up instead of the armature character's: no content size,
    // the armature inside the clip window, and the sink-and-rise loop.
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

    // The clip window, in the Sewer's own coordinates from its origin.
    static constexpr float kWindowWidth = 104;
    static constexpr float kWindowHeight = 156;

protected:
    Sewer() = default;
};
