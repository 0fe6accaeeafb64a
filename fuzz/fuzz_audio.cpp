// libFuzzer target for the sound-file headers the silent backend reads and for
// Base64 decoding: any bytes give an answer or a refusal, never a crash; a
// duration is finite and not negative; decoded Base64 encodes back to its input.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDuration.h"
#include "engine/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    std::string error;
    for (auto d : {engine::wavDuration(file, &error), engine::mp3Duration(file, &error), engine::audioDuration(file, &error)}) {
        if (d && (!std::isfinite(*d) || *d < 0)) __builtin_trap();
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = engine::base64Decode(text)) {
        if (engine::base64Encode(*bytes) != text) __builtin_trap();  // only canonical text decodes
    }
    return 0;
}
