#include "platform/CommandLine.h"

#include <charconv>

namespace platform {

namespace {

// A whole decimal number, nothing before or after it.
bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool parsePositive(const std::string& s, long& out, long max) { return parseLong(s, out) && out >= 1 && out <= max; }

}  // namespace

std::string CommandLine::usage(const std::string& dataDir, const std::string& resDir) {
    const std::string dataDefault = dataDir.empty() ? "XDG data home" : dataDir;
    const std::string resDefault = resDir.empty() ? "found next to the binary or installed" : resDir;
    return "Usage: brolt [options]\n"
           "  --data-dir DIR       writable folder: store, settings, downloads, analytics log\n"
           "                       (default: " + dataDefault + ")\n"
           "  --res-dir DIR        the shipped content folder (default: " + resDefault + ")\n"
           "  --search-path DIR    put DIR in front of the content search paths (custom levels); repeatable\n"
           "  --start WHAT         title (default) | select | level:N (intro, then play) | play:N (play scene at once)\n"
           "                       | demo (the engine demo)\n"
           "  --headless           no window, no sound device; frames run as fast as they can\n"
           "  --draw               headless: draw every frame (otherwise only the frames of --screenshot)\n"
           "  --frames N           stop after N frames, exit 0\n"
           "  --input FILE         feed recorded input\n"
           "  --record FILE        record this run's input\n"
           "  --trace FILE         one JSON object per frame\n"
           "  --screenshot F:PATH  save frame F as PNG (repeatable)\n"
           "  --screen WxH         pixel size of the window or the offscreen frame (default 1136x640)\n"
           "  --fullscreen         start in full screen (F11 or Alt+Enter toggles it in the game)\n"
           "  --mute               no sound at all for this run (the stored switches stay as they are)\n"
           "  --no-music           no music for this run\n"
           "  --print-store        print every key of the store and exit\n"
           "  --no-video           no rewarded video is ever ready (a death goes to the failed screen)\n"
           "  --update-assets      look for a content update on the game's server at launch;\n"
           "                       what it installs is used from the next start; headless without\n"
           "                       --frames the run ends with the update (exit 0: updated or up to date)\n"
           "  --help               this text\n"
           "  --version            the program's version\n"
           "Keys: arrows or A/D move, Space, Up or J jump, Shift or K fire, Escape pauses and goes back;\n"
           "on menus arrows move the focus and Enter or Space presses. A gamepad works too. Pad mappings\n"
           "(SDL's format, one pad a line) come from SDL_GAMECONTROLLERCONFIG and from the file\n"
           "gamecontrollerdb.txt in the data folder; a pad without one plays by its first stick and\n"
           "first four buttons (jump, fire, fire, pause).\n";
}

std::optional<CommandLineOptions> CommandLine::parse(const std::vector<std::string>& args, std::string* error,
                                                     int maxLevel) {
    CommandLineOptions o;
    auto fail = [&](const std::string& message) -> std::optional<CommandLineOptions> {
        if (error) *error = message;
        return std::nullopt;
    };
    constexpr long kMaxFrames = 1000L * 1000L * 1000L;

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (name.rfind("--", 0) == 0) {
            size_t eq = name.find('=');
            if (eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        }
        // Fetches the option's value: "--opt value" or "--opt=value". The next
        // argument is not taken when it is an option itself ("--data-dir
        // --headless" forgot the folder); "--opt=--x" still says it is meant.
        const bool nextIsOption = i + 1 < args.size() && args[i + 1].rfind("--", 0) == 0;
        auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size() || nextIsOption) return false;
            out = args[++i];
            return true;
        };
        auto needsValue = [&](const std::string& what) {
            return fail(name + " needs a value" + what +
                        (nextIsOption ? ", not the option '" + args[i + 1] + "'" : std::string()));
        };
        auto flag = [&](bool& out) -> bool {
            if (inlineValue) return false;
            out = true;
            return true;
        };
        std::string v;

        if (name == "--headless" || name == "--draw" || name == "--print-store" || name == "--help" ||
            name == "--version" || name == "--fullscreen" || name == "--mute" || name == "--no-music" ||
            name == "--no-video" || name == "--update-assets") {
            bool& target = name == "--headless" ? o.headless
                         : name == "--draw" ? o.draw
                         : name == "--fullscreen" ? o.fullscreen
                         : name == "--mute" ? o.mute
                         : name == "--no-music" ? o.noMusic
                         : name == "--print-store" ? o.printStore
                         : name == "--no-video" ? o.noVideo
                         : name == "--update-assets" ? o.updateAssets
                         : name == "--help" ? o.help : o.version;
            if (!flag(target)) return fail(name + " takes no value");
            continue;
        }
        if (name == "--data-dir" || name == "--res-dir" || name == "--search-path" || name == "--input" ||
            name == "--record" || name == "--trace") {
            if (!value(v)) return needsValue("");
            if (v.empty()) return fail(name + ": the value is empty");
            if (name == "--data-dir") o.dataDir = v;
            else if (name == "--res-dir") o.resDir = v;
            else if (name == "--search-path") o.searchPaths.push_back(v);
            else if (name == "--input") o.inputFile = v;
            else if (name == "--record") o.recordFile = v;
            else o.traceFile = v;
            continue;
        }
        if (name == "--frames") {
            if (!value(v)) return needsValue("");
            if (!parsePositive(v, o.frames, kMaxFrames))
                return fail("--frames: '" + v + "' is not a whole number from 1 to " + std::to_string(kMaxFrames));
            continue;
        }
        if (name == "--screenshot") {
            if (!value(v)) return needsValue(" F:PATH");
            size_t colon = v.find(':');
            long f = 0;
            if (colon == std::string::npos || !parsePositive(v.substr(0, colon), f, kMaxFrames))
                return fail("--screenshot: '" + v + "' is not F:PATH with F a frame number from 1");
            if (colon + 1 >= v.size()) return fail("--screenshot: '" + v + "' has no file path after the colon");
            o.screenshots.emplace_back(f, v.substr(colon + 1));
            continue;
        }
        if (name == "--screen") {
            if (!value(v)) return needsValue(" WxH");
            size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parsePositive(v.substr(0, x), w, 16384) ||
                !parsePositive(v.substr(x + 1), h, 16384))
                return fail("--screen: '" + v + "' is not WxH with W and H from 1 to 16384 (e.g. 1136x640)");
            o.width = int(w);
            o.height = int(h);
            continue;
        }
        if (name == "--start") {
            if (!value(v)) return needsValue("");
            if (v == "title") {
                o.start = CommandLineOptions::Start::Title;
            } else if (v == "select") {
                o.start = CommandLineOptions::Start::Select;
            } else if (v == "demo") {
                o.start = CommandLineOptions::Start::Demo;
            } else if (v.rfind("level:", 0) == 0 || v.rfind("play:", 0) == 0) {
                bool level = v[0] == 'l';
                std::string n = v.substr(v.find(':') + 1);
                long lv = 0;
                // Level 0 is the title's demo level: it can be played, not introduced.
                long lowest = level ? 1 : 0;
                if (!parseLong(n, lv) || lv < lowest || lv > maxLevel)
                    return fail("--start: '" + v + "' needs a level number from " + std::to_string(lowest) + " to " +
                                std::to_string(maxLevel));
                o.start = level ? CommandLineOptions::Start::Level : CommandLineOptions::Start::Play;
                o.startLevel = int(lv);
            } else {
                return fail("--start: '" + v + "' is not title, select, level:N, play:N or demo");
            }
            continue;
        }
        if (name.rfind("-", 0) == 0) return fail("unknown option '" + args[i] + "'");
        return fail("unexpected argument '" + args[i] + "'");
    }

    for (auto& [f, path] : o.screenshots)
        if (o.frames > 0 && f > o.frames)
            return fail("--screenshot " + std::to_string(f) + ":" + path + ": frame " + std::to_string(f) +
                        " comes after the last frame (--frames " + std::to_string(o.frames) + ")");
    return o;
}

}  // namespace platform
