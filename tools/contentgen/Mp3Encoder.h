// MP3 through LAME: mono, 44.1 kHz, constant bit rate, with the LAME tag
// that tells decoders the exact length (so players that honour it loop
// without the encoder's padding).
#pragma once

#include <cstdint>
#include <vector>

#include "Synth.h"

namespace contentgen::audio {

// Empty on failure (with a message).
std::vector<uint8_t> encodeMp3(const Buffer& pcm, int kbps);

}  // namespace contentgen::audio
