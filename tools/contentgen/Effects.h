// The 24 sound effects of the game, each made to sound like its name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Synth.h"

namespace contentgen::audio {

// In the game's order: "Boss Death", "Boss Win", ... "Step On".
std::vector<std::pair<std::string, Buffer>> effects();

}  // namespace contentgen::audio
