// libFuzzer target for the command line: the input is the arguments, one per
// NUL-separated piece. Any arguments are read or refused with a message that
// says why; what is read stays in the ranges the game relies on.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CommandLine.h"

using platform::CommandLine;
using platform::CommandLineOptions;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += char(data[i]);
    }
    if (size == 0) args.clear();
    std::string error;
    auto o = CommandLine::parse(args, &error);
    if (!o) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (o->width <= 0 || o->height <= 0 || o->frames < 0) __builtin_trap();
    const bool level = o->start == CommandLineOptions::Start::Level || o->start == CommandLineOptions::Start::Play;
    if (level && (o->startLevel < 0 || o->startLevel > 70)) __builtin_trap();
    for (const auto& [frame, path] : o->screenshots)
        if (frame < 0 || path.empty()) __builtin_trap();
    return 0;
}
