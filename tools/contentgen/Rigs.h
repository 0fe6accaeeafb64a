// The 19 armatures of the game. Every picture faces left; the skeleton
// origin is the middle of the feet; each box is close to its class's
// content size; enemies carry hit shapes "c1".. over their bodies.
#pragma once

#include <vector>

#include "Rig.h"

namespace contentgen::rigs {

Rig hero();            // 45 x 90: stand, run, jumpup, jumpdown, dead
Rig goal();            // "end": the goal flag, run

// Walkers.
Rig normal1();         // 58 x 40
Rig normalAttack();    // 56 x 45
Rig normalAttack2();   // 56 x 45
Rig normalArmor();     // 58 x 40
Rig normalArmor2();    // 58 x 40
Rig prick();           // 120 x 56

// Fixed and leaping hazards.
Rig sword();           // 56 x 40
Rig sewer();           // fits the 104 x 156 window it rises in
Rig jumpFire();        // 80 x 60
Rig jumpWater();       // 100 x 45
Rig batteryAttack();   // 56 x 40

// Flyers.
Rig fly();             // 55 x 50
Rig fly2();            // 55 x 50
Rig flyArmor();        // 55 x 50
Rig ghost();           // 56 x 75
Rig mather();          // 90 x 70

Rig boss();            // 120 x 180

// All of them, in the order the game registers them.
std::vector<Rig> all();

// The content size each class gives its armature (0 x 0 where none is set).
struct Size {
    float w, h;
};
Size contentSize(const std::string& armature);

}  // namespace contentgen::rigs
