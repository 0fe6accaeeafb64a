// libFuzzer target for recorded input scripts: any text is read or refused
// with one message; every event read writes back to a line that reads to the
// same event.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = InputScript::parse(text, "fuzz.txt", &error);
    if (!script) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    long lastFrame = 0;
    for (const InputEvent& event : script->events()) {
        if (event.frame < lastFrame || event.frame > InputScript::kMaxFrame) __builtin_trap();   // kept in frame order
        lastFrame = event.frame;
        const std::string line = InputScript::formatLine(event);
        std::string reason;
        auto back = InputScript::parseLine(line, &reason);
        if (!back || InputScript::formatLine(*back) != line) __builtin_trap();
    }
    return 0;
}
