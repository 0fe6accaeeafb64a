/*
 * Turns a plan, which is right held from runStart on plus timed actions, into key events and into
 * the text of an input script. events() starts with the prelude, walks the actions while tracking
 * whether right is held, and sorts the result by frame; scriptText() prints that list. Plans grow
 * by copying: nextFree() gives the earliest start for another action and with() returns a plan
 * that includes it. Because the held state passes from one action to the next, actions must be in
 * start order and must not overlap.
 */
#include "Plan.h"

#include <algorithm>
#include <sstream>

using engine::KeyCode;

InputEvent keyEvent(long frame, bool down, KeyCode key) {
    InputEvent e;
    e.frame = frame;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = key;
    return e;
}

// A shot is a fixed two-frame tap whatever its length says: started at 50, it ends at 52. Stop and
// Run with length 0 end on their first frame.
long Action::end() const { return kind == Kind::Fire ? start + 2 : start + length; }

std::string Action::describe() const {
    // Indexed by the value of Kind, so the order must match the enum and a new kind needs a name
    // here.
    const char* names[] = {"jump", "wait", "back", "fire", "turnfire", "stop", "walk", "run", "backjump"};
    std::ostringstream s;
    s << names[int(kind)] << "@" << start;
    if (length > 0) s << "+" << length;
    return s.str();
}

std::vector<InputEvent> Plan::events() const {
    std::vector<InputEvent> out = prelude;
    out.push_back(keyEvent(runStart, true, KeyCode::Right));
    // An action that moves the hero leaves it running or standing, as before it.
    bool running = true;
    for (const Action& a : actions) {
        switch (a.kind) {
            case Action::Kind::Jump:
                out.push_back(keyEvent(a.start, true, KeyCode::Space));
                out.push_back(keyEvent(a.end(), false, KeyCode::Space));
                break;
            case Action::Kind::Wait:
                // A hero that stands has no right key to let go of, and pressing it at the end
                // would set him running.
                if (!running) break;
                out.push_back(keyEvent(a.start, false, KeyCode::Right));
                out.push_back(keyEvent(a.end(), true, KeyCode::Right));
                break;
            case Action::Kind::Back:
                // Left down lets go of right; right down lets go of left.
                out.push_back(keyEvent(a.start, true, KeyCode::Left));
                // Both events fall on the same frame and must stay in this order: left goes up,
                // then right goes down again. Back at 100 for 35 frames puts both at 135.
                out.push_back(keyEvent(a.end(), false, KeyCode::Left));
                if (running) out.push_back(keyEvent(a.end(), true, KeyCode::Right));
                break;
            case Action::Kind::Fire:
                out.push_back(keyEvent(a.start, true, KeyCode::LowerK));
                out.push_back(keyEvent(a.end(), false, KeyCode::LowerK));
                break;
            case Action::Kind::TurnFire:
                // The hero faces left from its first step with left held.
                out.push_back(keyEvent(a.start, true, KeyCode::Left));
                // With start 100 and length 6, fire goes down at 103 and up at 105, and left is
                // released at 106. A length of at least 4 keeps the shot after the frame where
                // left goes down.
                out.push_back(keyEvent(a.end() - 3, true, KeyCode::LowerK));
                out.push_back(keyEvent(a.end() - 1, false, KeyCode::LowerK));
                out.push_back(keyEvent(a.end(), false, KeyCode::Left));
                if (running) out.push_back(keyEvent(a.end(), true, KeyCode::Right));
                break;
            case Action::Kind::BackJump:
                out.push_back(keyEvent(a.start, true, KeyCode::Left));
                out.push_back(keyEvent(a.start, true, KeyCode::Space));
                // The jump key is released 19 frames in, which is why the length must be at least
                // 20: left is then let go later than space.
                out.push_back(keyEvent(a.start + 19, false, KeyCode::Space));
                out.push_back(keyEvent(a.end(), false, KeyCode::Left));
                if (running) out.push_back(keyEvent(a.end(), true, KeyCode::Right));
                break;
            case Action::Kind::Stop:
                if (running) out.push_back(keyEvent(a.start, false, KeyCode::Right));
                running = false;
                break;
            case Action::Kind::Walk:
                // While running, the release at the end of a walk would stop the run, so the
                // action is ignored.
                if (running) break;
                out.push_back(keyEvent(a.start, true, KeyCode::Right));
                out.push_back(keyEvent(a.end(), false, KeyCode::Right));
                break;
            case Action::Kind::Run:
                if (!running) out.push_back(keyEvent(a.start, true, KeyCode::Right));
                running = true;
                break;
        }
    }
    // The sort must be stable: events of one frame keep the order in which they were added, with
    // the prelude's first.
    std::stable_sort(out.begin(), out.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return out;
}

// One frame after the latest key event: a jump at 40 held for 19 ends at 59, so 60 is free.
long Plan::nextFree() const {
    long free = runStart + 1;
    for (const Action& a : actions) free = std::max(free, a.end() + 1);
    return free;
}

// Follows the same rule as the running flag in events(); a new kind that changes whether right
// stays held must be added in both.
bool Plan::runsAtEnd() const {
    bool running = true;
    for (const Action& a : actions) {
        if (a.kind == Action::Kind::Stop) running = false;
        if (a.kind == Action::Kind::Run) running = true;
    }
    return running;
}

Plan Plan::with(const Action& a) const {
    Plan p = *this;
    p.actions.push_back(a);
    // events() depends on start order; actions with equal starts stay in the order they were
    // added.
    std::stable_sort(p.actions.begin(), p.actions.end(),
                     [](const Action& x, const Action& y) { return x.start < y.start; });
    return p;
}

std::string Plan::describe() const {
    std::ostringstream s;
    s << "run@" << runStart;
    for (const Action& a : actions) s << " " << a.describe();
    return s.str();
}

std::string Plan::scriptText(int level, int playAs, long frames, const std::string& note) const {
    std::ostringstream s;
    s << "# Level " << level << ": a run that completes it, made by tools/levelbot.\n";
    if (playAs == level) {
        s << "# Replay on a new store: brolt --headless --data-dir NEW_DIR --start play:" << level
          << " --input THIS_FILE --frames " << frames << "\n";
    } else {
        s << "# It is played in the place of level " << playAs << ": DIR/levels/" << playAs
          << ".pvr.ccz is a copy of res/levels/" << level << ".pvr.ccz.\n"
          << "# Replay on a new store: brolt --headless --data-dir NEW_DIR --search-path DIR --start play:" << playAs
          << " --input THIS_FILE --frames " << frames << "\n";
    }
    if (!note.empty()) s << "# " << note << "\n";
    s << "# frames " << frames << "\n";
    const std::vector<InputEvent> all = events();
    bool inPrelude = !prelude.empty();
    if (inPrelude) s << "# the tutorial: one control key for each of its steps\n";
    for (size_t i = 0; i < all.size(); ++i) {
        // The split goes by count, which works because the prelude's events come before the run
        // and so stay at the front after sorting.
        if (inPrelude && i == prelude.size()) {
            s << "# the run\n";
            inPrelude = false;
        }
        s << InputScript::formatLine(all[i]) << "\n";
    }
    return s.str();
}
