// A flying mother: it keeps the height it was placed at, chases the hero
// when it is more than 260 units away (then at up to 10 a frame), brakes
// near a hero who stands about, and every 3 s releases a walker above it,
// unless a tile lies beside or above it. Stomped it dies and is knocked away
// for a coin; any other touch hurts the hero.
#pragma once

#include "actors/ArmatureCharacter.h"
#include "actors/IgnoresTiles.h"

class Mather : public IgnoresTiles<ArmatureCharacter> {
public:
    static RefPtr<Mather> create();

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

    // Whether a solid tile lies above or beside its armature's box (the
    // tiles below do not count).
    bool isInTile();

    // --- fields, in declaration order -------------------------------------
    int spawnPeriod = 180;   // frames between two released walkers
    int spawnFrames = 0;     // frames counted towards the next release

protected:
    Mather() = default;
};
