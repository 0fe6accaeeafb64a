// Spawn functions of the ground enemies, the boss, the turret and its shot,
// handed to the tile world's SpawnRegistry. Call once at start-up (and in a
// test's set-up) before any level's tile map layer is built.
#pragma once

void registerEnemySpawners();
