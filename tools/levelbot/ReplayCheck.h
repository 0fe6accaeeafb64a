// Plays a script with the real program (headless, a new data folder, the
// trace on) and judges its trace: was the level won, did its result come up
// afterwards, did the hero die on the way.
#pragma once

#include <string>
#include <vector>

struct ReplayVerdict {
    bool ran = false;
    long wonFrame = 0;      // the goal's sound or the new reached level
    long resultFrame = 0;   // the result overlay or the ending, after the win
    long diedFrame = 0;
    std::string error;

    bool passed() const { return ran && wonFrame && resultFrame && !diedFrame; }
    std::string describe() const;
};

class ReplayCheck {
public:
    // The trace of the run goes to `traceLines`.
    // `searchPath` (when not empty) goes to the program's --search-path.
    static ReplayVerdict run(const std::string& program, const std::string& resDir, const std::string& searchPath,
                             int level, const std::string& scriptPath, long frames, const std::string& workDir,
                             std::vector<std::string>* traceLines);
    // `level` is the number the level was played as.
    static ReplayVerdict judge(const std::vector<std::string>& traceLines, int level);
};
