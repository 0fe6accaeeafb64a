// What the bot does in a level: hold right from a start frame on, with a few
// timed actions (a jump held for some frames, a pause, a step back, a shot
// ahead, a walk back and a shot behind, a jump back to the left, standing still from some frame on and
// then short walks right, running on again), after the fixed input of a
// prelude (the tutorial's key presses). A plan turns into the key events of
// an input script.
#pragma once

#include <string>
#include <vector>

#include "app/InputScript.h"

struct Action {
    enum class Kind {
        Jump,       // space held for `length` frames
        Wait,       // running: right let go for `length` frames
        Back,       // left held for `length` frames
        Fire,       // a tap on the fire key
        TurnFire,   // left held for `length` frames (at least 4), a shot at the end of it
        Stop,       // running: right let go for good
        Walk,       // standing: right held for `length` frames
        Run,        // standing: right held for good
        BackJump,   // left held for `length` frames (at least 20), a full jump from its first
    };
    Kind kind = Kind::Jump;
    long start = 0;   // frame of the first key event
    int length = 0;

    long end() const;   // the frame of its last key event
    bool needsFooting() const { return kind == Kind::Jump || kind == Kind::BackJump; }
    std::string describe() const;
};

struct Plan {
    std::vector<InputEvent> prelude;   // before the run, frame order
    long runStart = 1;                 // right goes down here
    std::vector<Action> actions;       // by start; none overlaps the next

    // Every event, in frame order; within a frame in the order the actions give them.
    std::vector<InputEvent> events() const;
    // The first frame at which a new action may start.
    long nextFree() const;
    // Whether right is held after the last action (else the hero stands).
    bool runsAtEnd() const;
    Plan with(const Action& a) const;
    std::string describe() const;

    // The input script, with a comment header. `frames` is how long a replay
    // must run to see the level won and its result shown; a level past the
    // last number the program starts is played in the place of `playAs`.
    std::string scriptText(int level, int playAs, long frames, const std::string& note) const;
};

InputEvent keyEvent(long frame, bool down, engine::KeyCode key);
