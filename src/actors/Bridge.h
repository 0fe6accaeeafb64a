// The invisible platform on a bridge tile: it never moves, so the bridge can
// be stood on from above and passed from below (bridge tiles are not solid).
#pragma once

#include "actors/Lift.h"

class Bridge : public Lift {
public:
    static RefPtr<Bridge> create();

    bool init() override;
    void hit(Vec2f v) override;
    void step() override;

protected:
    Bridge() = default;
};
