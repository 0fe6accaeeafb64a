// The part of the design area that is on screen, in design units.
#pragma once

#include "engine/Math.h"

namespace engine {

class VisibleRect {
public:
    static RectF getVisibleRect();
    static Vec2f left();
    static Vec2f right();
    static Vec2f top();
    static Vec2f bottom();
    static Vec2f center();
    static Vec2f leftTop();
    static Vec2f rightTop();
    static Vec2f leftBottom();
    static Vec2f rightBottom();
};

}  // namespace engine
