// Recorded input as text, one event a line:
//
//   FRAME key down NAME          FRAME key up NAME
//   FRAME touch began|moved|ended|cancelled ID X Y
//
// NAME is a key's name (left, space, escape, ctrl, f5, kp1, pad-a, ...; the
// list is in docs/replay.md) or a letter a-z / A-Z (the two cases are
// different keys). X and Y are design units of the visible
// area with the origin at its bottom-left, so a script does not depend on the
// design height a screen shape gives. Blank lines and "#" comments are
// ignored. The events of frame F go to the game before the update of frame F
// (frame 1 is the first update; frame 0 is taken as frame 1).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Math.h"

namespace engine {
class EventDispatcher;
}

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, TouchBegan, TouchMoved, TouchEnded, TouchCancelled };
    long frame = 0;
    Kind kind = Kind::KeyDown;
    engine::KeyCode key = engine::KeyCode::None;   // key events
    int touchId = 0;                               // touch events
    engine::Vec2f at;                              // touch events, visible-area units

    bool operator==(const InputEvent&) const = default;
};

class InputScript {
public:
    static constexpr long kMaxFrame = 1000L * 1000L * 1000L;
    // Far beyond any recorded run (hours of touches), far below what would
    // stall the launch or exhaust memory.
    static constexpr size_t kMaxFileBytes = size_t(16) << 20;
    static constexpr size_t kMaxLineBytes = 1024;
    // A bad line or value is quoted up to this many bytes.
    static constexpr size_t kMaxQuoteBytes = 60;

    // The whole text. At the first bad line: nullopt and *error set to one
    // message "SOURCE:LINE: what is wrong: 'the line'" (a long line quoted in part).
    static std::optional<InputScript> parse(const std::string& text, const std::string& sourceName,
                                            std::string* error);
    // A regular file of at most kMaxFileBytes; anything else is refused with
    // one message naming the path.
    static std::optional<InputScript> load(const std::string& path, std::string* error);

    // One line: an event, or nullopt for a blank or comment line. A bad line
    // gives nullopt with *reason set.
    static std::optional<InputEvent> parseLine(const std::string& line, std::string* reason);
    // The line of an event (no newline); parseLine reads it back to the same event.
    static std::string formatLine(const InputEvent& event);
    // Whether the format has a name for the key.
    static bool isScriptKey(engine::KeyCode key);

    // Visible-area units <-> world (design) units, by the director's visible origin.
    static engine::Vec2f toWorld(engine::Vec2f visible);
    // Chosen so that toWorld gives back exactly this world point whenever a
    // float can say so; a recorded touch then replays at the very same spot.
    static engine::Vec2f fromWorld(engine::Vec2f world);

    // Hands one event to the dispatcher.
    static void dispatch(const InputEvent& event, engine::EventDispatcher& dispatcher);

    // Hands over, in order, every event of frames up to `frame` not yet given;
    // answers those events.
    std::vector<InputEvent> takeUpTo(long frame);
    void rewind() { next_ = 0; }

    const std::vector<InputEvent>& events() const { return events_; }

private:
    std::vector<InputEvent> events_;   // by frame; file order within a frame
    size_t next_ = 0;
};
