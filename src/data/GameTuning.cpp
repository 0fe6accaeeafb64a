/*
 * Holds the one tuning table, built on first use, that get reads and tests change.
 */
#include "data/GameTuning.h"

const GameTuning& GameTuning::get() { return forTests(); }

GameTuning& GameTuning::forTests() {
    static GameTuning table;
    return table;
}

void GameTuning::resetForTests() { forTests() = GameTuning(); }
