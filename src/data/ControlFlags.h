// The control state of play: the buttons held, where the touch buttons sit,
// the jump's hold limit, the level's countdown and whether play is paused.
// Part of the game data (DataStub derives from it).
#pragma once

#include "engine/Math.h"

struct ControlFlags {
    // The run's flags: the game data's.
    static ControlFlags& get();

    bool leftHeld = false;
    bool rightHeld = false;
    bool fireHeld = false;
    bool jumpHeld = false;
    int jumpKeepLimit = 13;
    engine::Vec2f rightBtnPos;
    engine::Vec2f jumpBtnPos;
    engine::Vec2f fireBtnPos;
    int timeLeft = 170;
    bool paused = false;
};
