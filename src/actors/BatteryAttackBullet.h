// The turret's shot: a plain sprite that creeps left at 2 units a frame from
// where it started, without gravity or tiles. It hurts the hero unless the
// hero stomps it; a stomped or shot one tumbles away (a stomp yields a coin).
#pragma once

#include "actors/IgnoresTiles.h"
#include "world/Character.h"

class BatteryAttackBullet : public IgnoresTiles<Character> {
public:
    static RefPtr<BatteryAttackBullet> create();

    bool init() override;
    bool canOnLift() override;
    void step() override;
    void meet() override;

    // --- fields, in declaration order -------------------------------------
    Vec2f shotOrigin;      // where the shot started
    int shotSpeed = -2;    // horizontal units per frame
    int shotOffset = 0;    // distance travelled from shotOrigin

protected:
    BatteryAttackBullet() = default;
};
