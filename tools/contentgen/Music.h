// The five music tracks, one per theme, composed from a chord progression,
// a seeded melody with repeated phrases, bass, accompaniment and drums.
// Each track is a loop of whole bars: notes that ring past the end are
// wrapped to the start, so the repeat has no seam.
#pragma once

#include <string>

#include "Synth.h"

namespace contentgen::audio {

struct TrackInfo {
    std::string style;
    float seconds;
};

Buffer composeTrack(int theme, TrackInfo* info = nullptr);

}  // namespace contentgen::audio
