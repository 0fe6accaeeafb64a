// The bullet source: every touch gives one bullet (up to the cap), then it
// hides for 3 s and comes back. It never moves; it keeps its own visibility.
#pragma once

#include "actors/IgnoresTiles.h"
#include "world/Character.h"

class UnlimitedBulletPowerup : public IgnoresTiles<Character> {
public:
    static RefPtr<UnlimitedBulletPowerup> create();

    bool init() override;
    void hit(Vec2f v) override;
    bool canOnLift() override;
    // Counts the frames while taken and shows it again after respawnDelay.
    void step() override;
    // The hero takes one bullet.
    void meet() override;

    // --- fields, in declaration order -------------------------------------
    bool isTaken = false;    // taken: invisible and inert until it comes back
    int takenFrames = 0;     // frames since it was taken
    int respawnDelay = 180;  // frames until it comes back

protected:
    UnlimitedBulletPowerup() = default;
};
