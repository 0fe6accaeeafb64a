// Spawn functions of the class-backed kinds: the bridge, the turret and its
// shot, the boss, the enemies, the hero's bullet, the bullet source and the
// lifts. Each class's file supplies its function, so the tile world needs no
// header of theirs; a kind with no function spawns nothing (the spawner
// answers false and its map tile stays).
//
// A function gets the layer, the spawn position p (for a map cell its
// bottom-left corner; TileMapLayer::cellFoot(p) is where armature characters
// stand) and the requested velocity. It builds the object, places it, adds it
// to the layer and answers whether it did. For the lifts (39, 40, 41) the
// spawner itself then clears the three cells to the right of the lift's cell.
//
// Register from code that runs at start-up (not from a static initialiser:
// the game is a static library, and an object file nobody references is
// left out of the program together with its initialisers).
#pragma once

#include <functional>

#include "data/SpriteType.h"
#include "engine/Math.h"

class TileMapLayer;

class SpawnRegistry {
public:
    using SpawnFunction = std::function<bool(TileMapLayer& layer, engine::Vec2f position, engine::Vec2f velocity)>;

    // The kinds that are built by a class of their own and go through here.
    static bool isClassBackedKind(SpriteType kind);
    // Sets (or replaces) the function of a class-backed kind; other kinds
    // are refused with false.
    static bool registerSpawner(SpriteType kind, SpawnFunction fn);
    static void unregisterSpawner(SpriteType kind);
    // The function of a kind, or nullptr when none is registered.
    static const SpawnFunction* find(SpriteType kind);
};
