// A lift that moves left and right around where it was placed, carrying
// what stands on it at its own speed (the frame update hands that speed to
// its riders).
#pragma once

#include "actors/Lift.h"

class SideLift : public Lift {
public:
    static RefPtr<SideLift> create();

    bool init() override;
    void step() override;

protected:
    SideLift() = default;
};
