// libFuzzer target for settings.json: any text is read or refused with a
// reason; what is read writes back to a text that reads to the same settings.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > Settings::kMaxFileBytes) return 0;   // the loader sets such a file aside unread
    const std::string text(reinterpret_cast<const char*>(data), size);
    Settings read;
    std::string reason;
    if (!Settings::parse(text, read, reason)) {
        if (reason.empty()) __builtin_trap();   // a refusal always says why
        return 0;
    }
    Settings again;
    if (!Settings::parse(read.toJson(), again, reason) || again.toJson() != read.toJson()) __builtin_trap();
    return 0;
}
