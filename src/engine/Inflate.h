#pragma once
// Inflating a zlib (or gzip) stream whose inflated length is known beforehand,
// as packed textures and compressed map layers declare it. The caller judges
// the outcome and words its own message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct InflateOutcome {
    bool started = false;      // zlib accepted the stream's start
    bool ended = false;        // the stream ended where it should (Z_STREAM_END)
    bool damaged = false;      // zlib found bad data (rather than data cut short)
    size_t produced = 0;       // bytes inflated; expected + 1 shows a longer stream
    size_t unreadInput = 0;    // input bytes after the stream's end
    std::string zlibMessage;   // zlib's own words, when it had any

    bool exact(size_t expected) const { return ended && produced == expected; }
};

enum class StreamHeader { Zlib, ZlibOrGzip };

// Inflates into `out` (resized to `expected` when the outcome is exact). Inputs
// and lengths beyond what zlib's counters hold answer "not started".
InflateOutcome inflateKnownLength(const uint8_t* in, size_t inSize, size_t expected, StreamHeader header,
                                  std::vector<uint8_t>& out);

// The CRC-32 of zlib and gzip, on the fastest code the build has.
uint32_t crc32Of(const uint8_t* data, size_t size);

}  // namespace engine
