/*
 * Turns the argument list into a CommandLineOptions and writes the help text, both from one option
 * table. parse() builds the table over a fresh struct, so reading the arguments fills that struct,
 * and values that need checking pass through a lambda first. Those lambdas answer with an empty
 * string for success or with the message to show, which parse() turns into nullopt and *error. A
 * check that involves two options waits until the whole list has been read. usage() builds the
 * same table over a throwaway struct and only lists it.
 */
#include "platform/CommandLine.h"

#include <charconv>

#include "engine/Options.h"

namespace platform {

namespace {

// A whole decimal number, nothing before or after it.
bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    // from_chars skips no blanks, takes no plus sign and reports a number too large for long
    // through ec. It stops at the first character that doesn't fit, so "12x" leaves p on the x and
    // the test against end refuses it. A minus sign is accepted; ranges are the callers' business.
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// The range is tested after the number is stored, so out can hold a refused value: "0" sets it to
// 0 and returns false. Callers must treat false as an error and not go on with out.
bool parsePositive(const std::string& s, long& out, long max) { return parseLong(s, out) && out >= 1 && out <= max; }

// Stays below the limit of a 32-bit long, so the same values are accepted where long is that
// small.
constexpr long kMaxFrames = 1000L * 1000L * 1000L;

// "title", "select", "demo", "level:N" or "play:N".
std::string parseStart(const std::string& v, int maxLevel, CommandLineOptions& o) {
    using Start = CommandLineOptions::Start;
    if (v == "title" || v == "select" || v == "demo") {
        o.start = v == "title" ? Start::Title : v == "select" ? Start::Select : Start::Demo;
        return "";
    }
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (v.rfind("level:", 0) != 0 && v.rfind("play:", 0) != 0)
        return "--start: '" + v + "' is not title, select, level:N, play:N or demo";
    // Only the two prefixes are left here, so the first letter tells them apart.
    const bool level = v[0] == 'l';
    long lv = 0;
    // Level 0 is the title's demo level: it can be played, not introduced.
    const long lowest = level ? 1 : 0;
    // For "level:12" the colon is at 5 and "12" is parsed. "play:0" passes and "level:0" does not;
    // "level:" leaves an empty string, which parseLong refuses.
    if (!parseLong(v.substr(v.find(':') + 1), lv) || lv < lowest || lv > maxLevel)
        return "--start: '" + v + "' needs a level number from " + std::to_string(lowest) + " to " +
               std::to_string(maxLevel);
    o.start = level ? Start::Level : Start::Play;
    // The cast loses nothing: lv is already known to lie between 0 and maxLevel, itself an int.
    o.startLevel = int(lv);
    return "";
}

// Every option once: parse() reads by this table and usage() lists it.
engine::Options table(CommandLineOptions& o, int maxLevel, const std::string& dataDefault,
                      const std::string& resDefault) {
    // The lambdas below keep a reference to o, so the table must not be used after that struct is
    // gone. maxLevel is captured by copy because the parameter ends with this call.
    engine::Options t;
    t.text("--data-dir", "DIR",
           "writable folder: store, settings, downloads, analytics log\n(default: " + dataDefault + ")", o.dataDir);
    t.text("--res-dir", "DIR", "the shipped content folder (default: " + resDefault + ")", o.resDir);
    t.value("--search-path", "DIR", "put DIR in front of the content search paths (custom levels); repeatable",
            [&o](const std::string& v) -> std::string {
                if (v.empty()) return "--search-path: the value is empty";
                o.searchPaths.push_back(v);
                return "";
            });
    t.value("--start", "WHAT",
            "title (default) | select | level:N (intro, then play) | play:N (play scene at once)\n"
            "| demo (the engine demo)",
            [&o, maxLevel](const std::string& v) { return parseStart(v, maxLevel, o); });
    t.flag("--headless", "no window, no sound device; frames run as fast as they can", o.headless);
    t.flag("--draw", "headless: draw every frame (otherwise only the frames of --screenshot)", o.draw);
    t.value("--frames", "N", "stop after N frames, exit 0", [&o](const std::string& v) -> std::string {
        // Writes straight into o.frames. Since 0 means no limit there, "--frames 0" is refused;
        // leaving the option out is the way to run without one.
        if (parsePositive(v, o.frames, kMaxFrames)) return "";
        return "--frames: '" + v + "' is not a whole number from 1 to " + std::to_string(kMaxFrames);
    });
    t.text("--input", "FILE", "feed recorded input", o.inputFile);
    t.text("--record", "FILE", "record this run's input", o.recordFile);
    t.text("--trace", "FILE", "one JSON object per frame", o.traceFile);
    t.value("--screenshot", "F:PATH", "save frame F as PNG (repeatable)",
            [&o](const std::string& v) -> std::string {
                // The first colon splits the value, so the path may contain more of them:
                // "60:out:a.png" is frame 60 and path "out:a.png".
                size_t colon = v.find(':');
                long f = 0;
                if (colon == std::string::npos || !parsePositive(v.substr(0, colon), f, kMaxFrames))
                    return "--screenshot: '" + v + "' is not F:PATH with F a frame number from 1";
                // For "60:" the colon is at 2 and the size is 3, so nothing is left for a path.
                if (colon + 1 >= v.size()) return "--screenshot: '" + v + "' has no file path after the colon";
                o.screenshots.emplace_back(f, v.substr(colon + 1));
                return "";
            },
            "--screenshot needs a value F:PATH");
    t.value("--screen", "WxH", "pixel size of the window or the offscreen frame (default 1136x640)",
            [&o](const std::string& v) -> std::string {
                size_t x = v.find('x');
                // Both sides are read into locals first, so the struct's size changes only when
                // width and height are both good. "800x600x2" fails because "600x2" is not a whole
                // number.
                long w = 0, h = 0;
                if (x == std::string::npos || !parsePositive(v.substr(0, x), w, 16384) ||
                    !parsePositive(v.substr(x + 1), h, 16384))
                    return "--screen: '" + v + "' is not WxH with W and H from 1 to 16384 (e.g. 1136x640)";
                o.width = int(w);
                o.height = int(h);
                return "";
            },
            "--screen needs a value WxH");
    t.flag("--fullscreen", "start in full screen (F11 or Alt+Enter toggles it in the game)", o.fullscreen);
    t.flag("--mute", "no sound at all for this run (the stored switches stay as they are)", o.mute);
    t.flag("--no-music", "no music for this run", o.noMusic);
    t.flag("--print-store", "print every key of the store and exit", o.printStore);
    t.flag("--no-video", "no rewarded video is ever ready (a death goes to the failed screen)", o.noVideo);
    t.flag("--update-assets",
           "look for a content update on the game's server at launch;\n"
           "what it installs is used from the next start; headless without\n"
           "--frames the run ends with the update (exit 0: updated or up to date)",
           o.updateAssets);
    t.flag("--help", "this text", o.help);
    t.flag("--version", "the program's version", o.version);
    return t;
}

}  // namespace

std::string CommandLine::usage(const std::string& dataDir, const std::string& resDir) {
    // The table needs a struct to bind to; nothing is read into this one.
    CommandLineOptions unused;
    const std::string dataDefault = dataDir.empty() ? "XDG data home" : dataDir;
    const std::string resDefault = resDir.empty() ? "found next to the binary or installed" : resDir;
    // The 70 doesn't show in the list: table() uses the level limit only when it reads a --start
    // value.
    return "Usage: brolt [options]\n" + table(unused, 70, dataDefault, resDefault).list() +
           "Keys: arrows or A/D move, Space, Up or J jump, Shift or K fire, Escape pauses and goes back;\n"
           "on menus arrows move the focus and Enter or Space presses. A gamepad works too. Pad mappings\n"
           "(SDL's format, one pad a line) come from SDL_GAMECONTROLLERCONFIG and from the file\n"
           "gamecontrollerdb.txt in the data folder; a pad without one plays by its first stick and\n"
           "first four buttons (jump, fire, fire, pause).\n";
}

std::optional<CommandLineOptions> CommandLine::parse(const std::vector<std::string>& args, std::string* error,
                                                     int maxLevel) {
    // error may be null when the caller only wants to know whether parsing worked.
    auto fail = [&](const std::string& message) -> std::optional<CommandLineOptions> {
        if (error) *error = message;
        return std::nullopt;
    };
    CommandLineOptions o;
    // The two folder defaults appear only in help texts, so empty strings do for reading.
    const std::string bad = table(o, maxLevel, "", "").parse(args);
    if (!bad.empty()) return fail(bad);
    // Checked after the whole list because --screenshot may stand before --frames. With --frames
    // 100, frame 100 is accepted and 101 is refused, as the run would end before reaching it.
    // Without a limit any frame number passes.
    for (auto& [f, path] : o.screenshots)
        if (o.frames > 0 && f > o.frames)
            return fail("--screenshot " + std::to_string(f) + ":" + path + ": frame " + std::to_string(f) +
                        " comes after the last frame (--frames " + std::to_string(o.frames) + ")");
    return o;
}

}  // namespace platform
