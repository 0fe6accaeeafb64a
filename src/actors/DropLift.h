// A lift that waits where it was placed until the hero has stood on it for
// half a second in a row, then falls for ever, faster than its riders can
// stay on it. Stepping off earlier starts the count again.
#pragma once

#include "actors/Lift.h"

class DropLift : public Lift {
public:
    static RefPtr<DropLift> create();

    bool init() override;
    void step() override;
    // Falling at six a frame it leaves from under its riders: they fall after
    // it and land on it again only once their feet have caught up with its top.
    bool landsRider(Character* rider) override;

    bool isFalling() const { return standFrames >= dropDelay; }

    // --- fields, in declaration order -------------------------------------
    int dropSpeed = 6;     // units per frame once falling
    int dropDelay = 30;    // frames the hero must stand on it before it falls
    int standFrames = 0;   // consecutive frames the hero has stood on it

protected:
    DropLift() = default;
};
