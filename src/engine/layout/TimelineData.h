// A layout's timeline as read from the file: keyframes per named node and property.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible };

struct TimelineKey {
    int frame = 0;
    // Position and scale use x and y; rotation and opacity x; visible is x != 0.
    Vec2f value;
};

struct TimelineTrack {
    std::string node;                 // name of the node in the layout
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;    // at least one, frames strictly increasing
};

struct TimelineData {
    int duration = 0;                 // frames at 60 a second
    bool loop = false;                // what the file suggests; the caller decides
    std::vector<TimelineTrack> tracks;
};

}  // namespace engine
