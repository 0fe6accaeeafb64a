// Reads the "timeline" object of a layout file into plain data (docs/formats.md).
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/layout/TimelineData.h"

namespace engine {

class TimelineReader {
public:
    // False with `error` set to the first fault, naming the field's path
    // (e.g. "timeline.tracks[1].keys[0].frame").
    static bool read(const rapidjson::Value& timeline, TimelineData& data, std::string& error);
};

}  // namespace engine
