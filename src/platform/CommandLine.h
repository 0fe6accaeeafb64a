// The program's command line: parsed into plain options, with one clear
// message for a bad value. See usage() for the options.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct CommandLineOptions {
    enum class Start { Title, Select, Level, Play, Demo };

    std::string dataDir;                   // empty: the default writable folder
    std::string resDir;                    // empty: look next to the binary / installed
    std::vector<std::string> searchPaths;  // in the order given; all go in front
    Start start = Start::Title;
    int startLevel = 0;                    // for Level and Play
    bool headless = false;
    bool draw = false;                     // headless: draw every frame, not only the screenshots'
    long frames = 0;                       // 0: no limit
    std::string inputFile, recordFile, traceFile;
    std::vector<std::pair<long, std::string>> screenshots;
    int width = 1136, height = 640;
    bool fullscreen = false;
    bool mute = false;                     // this run only: the stored switches stay
    bool noMusic = false;
    bool printStore = false;
    bool noVideo = false;                  // the desktop ads kit has no rewarded video
    bool updateAssets = false;             // look for an update of the content at launch
    bool help = false;
    bool version = false;
};

class CommandLine {
public:
    // args without the program name. nullopt and *error set (one line, naming
    // the option and the value) when something is wrong. Level numbers above
    // maxLevel are refused.
    static std::optional<CommandLineOptions> parse(const std::vector<std::string>& args, std::string* error,
                                                   int maxLevel = 70);
    // The folders shown as the defaults: the real ones of this machine where known.
    static std::string usage(const std::string& dataDir = "", const std::string& resDir = "");
};

}  // namespace platform
