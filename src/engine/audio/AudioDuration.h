// Playing time of a sound file read from its headers, without decoding it:
// what the silent backend waits before it reports a sound as finished.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// RIFF/WAVE: sample frames in the "data" chunk over the sample rate.
std::optional<double> wavDuration(const std::vector<uint8_t>& file, std::string* error);
// MPEG audio (layers I to III, MPEG 1, 2 and 2.5): the frame count of a
// Xing/Info header less the encoder's delay and padding when present, else the
// sum of every frame's samples. ID3v2 and ID3v1 tags are skipped.
std::optional<double> mp3Duration(const std::vector<uint8_t>& file, std::string* error);
// Either of the above, told apart by the file's content.
std::optional<double> audioDuration(const std::vector<uint8_t>& file, std::string* error);

}  // namespace engine
