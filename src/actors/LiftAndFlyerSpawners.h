// Spawn functions of the lifts, the bridge, the hero's bullet, the bullet
// source and the flying and leaping enemies, handed to the tile world's
// SpawnRegistry. Call once at start-up (and in a test's set-up) before any
// level's tile map layer is built.
#pragma once

void registerLiftAndFlyerSpawners();
