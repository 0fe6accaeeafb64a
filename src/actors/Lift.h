// A platform that moves up and down around where it was placed. Riders stand
// on the top edge of its box; the frame update lands characters on it and
// tells them whether they stand on it. It ignores tiles, gravity and shots.
// The other lifts (SideLift, DropLift, Bridge) derive from it.
#pragma once

#include "actors/IgnoresTiles.h"
#include "world/Character.h"

class Lift : public IgnoresTiles<Character> {
public:
    static RefPtr<Lift> create();

    bool init() override;
    void hit(Vec2f v) override;
    // Only lifts answer true: the frame update takes such a character for a Lift.
    bool isLift() final;
    bool canOnLift() override;
    void step() override;
    // The hero touches the lift: a falling hero lands on its top edge.
    void meet() override;

    // Whether c stands on this lift: its box touches ours and its feet are
    // within one unit of our top edge.
    bool spOnLift(Character* c);
    // Whether the lift contact may land rider on our top edge now.
    virtual bool landsRider(Character* rider);

    // --- fields, in declaration order -------------------------------------
    Vec2f liftHome;              // where it was placed; set by the spawner
    float liftRange = 130;       // how far it travels from liftHome before turning
    float liftOffset = 0;        // current distance from liftHome along its axis
    float liftSpeed = 130.0f / 90.0f;   // units per frame, sign = direction (a side lift's carry speed)
    int gridSlot = -1;           // its place in the play scene's lift grid this frame

protected:
    Lift() = default;
    // The back-and-forth of Lift and SideLift along their axis.
    void swing();
};
