// What the level tool knows about the tiles of a map: the kind of a GID (the
// game's own table), a name for every kind, how each kind sits in the world,
// and which ground tiles belong to which theme.
#pragma once

#include <cstdint>
#include <string>

#include "data/SpriteType.h"

namespace LevelKinds {

// How a kind takes its place in the world, for the placement rules.
enum class Footing {
    None,      // ground, pictures, markers the game handles itself
    Stands,    // falls under gravity until it stands on something
    Flies,     // hovers or floats; only needs to be out of the walls
    Leaps,     // rests in a pit and leaps out of it
    Lift,      // four cells wide, moves without touching tiles
    Pickup,    // stays where it is placed; the hero must be able to reach it
    Hidden,    // a power-up under a brick: needs a brick in the same cell
};

struct KindInfo {
    const char* name = "";   // in words, for messages and the docs
    Footing footing = Footing::None;
    float width = 0, height = 0;   // the body, in design units, standing on the cell's bottom middle
    bool listed = false;           // counts as a kind a level "holds" in the docs
};

SpriteType kindOfGid(uint32_t gid);
const KindInfo& info(SpriteType kind);
bool isSolid(SpriteType kind);     // what the characters' tile contacts stop at
bool canBeStoodOn(SpriteType kind);  // solid, hidden brick or bridge

// The theme (1 to 5) whose ground or block a GID is; 0 for tiles of no theme.
int themeOfTile(uint32_t gid);
uint32_t groundTop(int theme);
uint32_t groundFill(int theme);
uint32_t themeBlock(int theme);
const char* themeName(int theme);

}  // namespace LevelKinds
