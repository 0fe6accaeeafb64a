/*
 * Reads input scripts into events, writes events back as text and feeds them to the event
 * dispatcher. load checks and reads a file, parse goes through its lines with parseLine and sorts
 * the events by frame, and takeUpTo hands them out as frames pass. formatLine is the reverse of
 * parseLine, so the two must change together. Touch positions in a script are relative to the
 * visible origin; toWorld and fromWorld convert them with the director's origin at the time of the
 * call.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

using engine::KeyCode;
using engine::Vec2f;

namespace {

// Small enough that the cast to int in parseLine keeps the value.
constexpr long kMaxTouchId = 1000000;

// A piece of outside text for a message: at most kMaxQuoteBytes, cut on a
// character boundary, "..." saying that there was more.
std::string excerpt(const std::string& text) {
    if (text.size() <= InputScript::kMaxQuoteBytes) return text;
    // In UTF-8 a continuation byte has the bits 10xxxxxx. If the first byte to be cut off is one,
    // the cut moves back to the start of that character, which is then left out whole.
    size_t end = InputScript::kMaxQuoteBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}

std::string quoted(const std::string& text) { return "'" + excerpt(text) + "'"; }

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    // Extraction skips blanks and yields no empty field, so field[0] exists. A '#' starts a
    // comment only at the start of a field: "a#b" stays one field, while "a #b" keeps just "a".
    while (in >> field) {
        if (field[0] == '#') break;   // the rest of the line is a comment
        fields.push_back(field);
    }
    return fields;
}

// Digits only: no sign, no spaces, nothing after.
bool parseCount(const std::string& s, long max, long& out) {
    // from_chars would take a minus sign, so the first character is checked here. "12x" fails
    // below because parsing stops before the x, and a number too big for long fails through ec.
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out <= max;
}

bool parseCoordinate(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan", which the last test refuses. Negative values pass.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

struct PhaseName {
    const char* name;
    InputEvent::Kind kind;
};
// Used in both directions, by parseLine and by phaseName, so reading and writing share the same
// words.
constexpr PhaseName kPhases[] = {
    {"began", InputEvent::Kind::TouchBegan},
    {"moved", InputEvent::Kind::TouchMoved},
    {"ended", InputEvent::Kind::TouchEnded},
    {"cancelled", InputEvent::Kind::TouchCancelled},
};

const char* phaseName(InputEvent::Kind kind) {
    for (const PhaseName& p : kPhases)
        if (p.kind == kind) return p.name;
    return "?";
}

bool isTouch(InputEvent::Kind kind) { return kind != InputEvent::Kind::KeyDown && kind != InputEvent::Kind::KeyUp; }

// Shortest text that reads back to the same float.
std::string floatText(float v) {
    char buffer[32];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, p) : std::string("0");
}

float nudge(float visible, float origin, float world) {
    // A few ulps either way settle the rare case where (w - o) + o != w.
    float up = visible, down = visible;
    // Tests the plain difference first, then one to three float steps above and below it, with the
    // same addition toWorld makes. A match replays to exactly the recorded position; without one
    // the plain difference is returned.
    for (int i = 0; i < 4; ++i) {
        if (origin + up == world) return up;
        if (origin + down == world) return down;
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
    }
    return visible;
}

}  // namespace

bool InputScript::isScriptKey(KeyCode key) { return key != KeyCode::None && !engine::keyCodeName(key).empty(); }

// There are three outcomes: an event, nothing with an empty reason for a blank or comment line,
// and nothing with a reason for a bad line. Callers must look at the reason to tell the last two
// apart.
std::optional<InputEvent> InputScript::parseLine(const std::string& line, std::string* reason) {
    auto fail = [&](const std::string& why) -> std::optional<InputEvent> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    if (reason) reason->clear();
    const std::vector<std::string> f = splitFields(line);
    if (f.empty()) return std::nullopt;

    InputEvent e;
    if (!parseCount(f[0], kMaxFrame, e.frame))
        return fail("the frame " + quoted(f[0]) + " is not a whole number from 0 to " + std::to_string(kMaxFrame));
    if (f.size() < 2) return fail("a frame number needs 'key' or 'touch' after it");

    if (f[1] == "key") {
        if (f.size() != 4) return fail("a key event is 'FRAME key down|up NAME'");
        if (f[2] == "down") e.kind = InputEvent::Kind::KeyDown;
        else if (f[2] == "up") e.kind = InputEvent::Kind::KeyUp;
        else return fail(quoted(f[2]) + " is not down or up");
        e.key = engine::keyCodeFromName(f[3]);
        if (!isScriptKey(e.key))
            return fail(quoted(f[3]) + " is not a key name (left, space, escape, a-z, A-Z, 0-9, f1-f24, kp0-kp9, ctrl, "
                        "delete, pad-a, key1-key511, ...: the list is in docs/replay.md)");
        return e;
    }
    if (f[1] == "touch") {
        // Comments are already stripped, so "12 touch began 0 100 200 # tap" still counts as six
        // fields.
        if (f.size() != 6) return fail("a touch event is 'FRAME touch began|moved|ended|cancelled ID X Y'");
        const PhaseName* phase = nullptr;
        for (const PhaseName& p : kPhases)
            if (f[2] == p.name) phase = &p;
        if (!phase) return fail(quoted(f[2]) + " is not began, moved, ended or cancelled");
        e.kind = phase->kind;
        long id = 0;
        if (!parseCount(f[3], kMaxTouchId, id))
            return fail("the touch id " + quoted(f[3]) + " is not a whole number from 0 to " + std::to_string(kMaxTouchId));
        e.touchId = int(id);
        if (!parseCoordinate(f[4], e.at.x)) return fail("x " + quoted(f[4]) + " is not a finite number");
        if (!parseCoordinate(f[5], e.at.y)) return fail("y " + quoted(f[5]) + " is not a finite number");
        return e;
    }
    return fail(quoted(f[1]) + " is not key or touch");
}

std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& sourceName,
                                              std::string* error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the '\r' of a Windows line ending, which would count towards the length
        // limit and show up in the quoted line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string reason;
        std::optional<InputEvent> e;
        if (line.size() > kMaxLineBytes)
            reason = "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
        else
            e = parseLine(line, &reason);
        // A missing event alone is no error, since blank lines give none either. A bad third line
        // reads like "run.txt:3: 'hold' is not down or up: '12 key hold a'".
        if (!reason.empty()) {
            if (error) *error = sourceName + ":" + std::to_string(number) + ": " + reason + ": " + quoted(line);
            return std::nullopt;
        }
        if (e) script.events_.push_back(*e);
    }
    // takeUpTo stops at the first later frame, so it needs this order. The sort must be stable: a
    // key pressed and released in one frame has to keep its file order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    // Non-blocking, so that a pipe or a device given by mistake cannot hang the
    // launch before it is refused; a regular file reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    // Closes the descriptor on every return below, errors included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the checks apply to the very file that is
    // read.
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (S_ISDIR(st.st_mode)) return fail("is a folder, not an input script");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file (a device, pipe or socket cannot be a script)");
    const std::string tooLarge = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, more than any recorded run";
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) return fail(tooLarge);

    // The file may grow while it is read: the cap holds for what is read.
    std::string text;
    text.reserve(size_t(st.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came; this is no error, so it tries again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("read error (") + std::strerror(errno) + ")");
        if (n == 0) break;
        // Checked before appending, so the text stays within the cap.
        if (text.size() + size_t(n) > kMaxFileBytes) return fail(tooLarge);
        text.append(chunk, size_t(n));
    }
    return parse(text, path, error);
}

std::string InputScript::formatLine(const InputEvent& e) {
    std::string line = std::to_string(e.frame);
    if (!isTouch(e.kind))
        return line + " key " + (e.kind == InputEvent::Kind::KeyDown ? "down " : "up ") + engine::keyCodeName(e.key);
    return line + " touch " + phaseName(e.kind) + " " + std::to_string(e.touchId) + " " + floatText(e.at.x) + " " +
           floatText(e.at.y);
}

Vec2f InputScript::toWorld(Vec2f visible) {
    // The origin is read at each call because it can change with the window. With an origin of (0,
    // 40), the script point (100, 60) becomes (100, 100).
    const Vec2f o = engine::Director::getInstance()->getVisibleOrigin();
    return Vec2f(o.x + visible.x, o.y + visible.y);
}

Vec2f InputScript::fromWorld(Vec2f world) {
    const Vec2f o = engine::Director::getInstance()->getVisibleOrigin();
    return Vec2f(nudge(world.x - o.x, o.x, world.x), nudge(world.y - o.y, o.y, world.y));
}

// Touches are converted here and not while parsing, so the origin in force at replay counts.
void InputScript::dispatch(const InputEvent& e, engine::EventDispatcher& d) {
    switch (e.kind) {
    case InputEvent::Kind::KeyDown: d.handleKeyPressed(e.key); break;
    case InputEvent::Kind::KeyUp: d.handleKeyReleased(e.key); break;
    case InputEvent::Kind::TouchBegan: d.handleTouchBegan(e.touchId, toWorld(e.at)); break;
    case InputEvent::Kind::TouchMoved: d.handleTouchMoved(e.touchId, toWorld(e.at)); break;
    case InputEvent::Kind::TouchEnded: d.handleTouchEnded(e.touchId, toWorld(e.at)); break;
    case InputEvent::Kind::TouchCancelled: d.handleTouchCancelled(e.touchId, toWorld(e.at)); break;
    }
}

// next_ moves past what is handed out, so each event comes once. With events at frames 3, 3 and 7,
// takeUpTo(5) gives the first two and takeUpTo(7) the third; events of a skipped frame come with
// the next call.
std::vector<InputEvent> InputScript::takeUpTo(long frame) {
    std::vector<InputEvent> due;
    while (next_ < events_.size() && events_[next_].frame <= frame) due.push_back(events_[next_++]);
    return due;
}
