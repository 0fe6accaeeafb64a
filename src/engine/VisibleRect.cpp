/*
 * Turns the Director's visible origin and size into points at which screen content can be placed:
 * edge middles, corners and the centre. Each call asks the Director afresh and keeps nothing, so a
 * stored point goes stale when the visible area changes. With origin (0, 60) and size (960, 520),
 * leftTop is (0, 580).
 */
#include "engine/VisibleRect.h"

#include "engine/Director.h"

namespace engine {

RectF VisibleRect::getVisibleRect() {
    Director* d = Director::getInstance();
    return {d->getVisibleOrigin(), d->getVisibleSize()};
}

Vec2f VisibleRect::left() {
    RectF r = getVisibleRect();
    return {r.getMinX(), r.getMidY()};
}
Vec2f VisibleRect::right() {
    RectF r = getVisibleRect();
    return {r.getMaxX(), r.getMidY()};
}
Vec2f VisibleRect::top() {
    RectF r = getVisibleRect();
    return {r.getMidX(), r.getMaxY()};
}
Vec2f VisibleRect::bottom() {
    RectF r = getVisibleRect();
    return {r.getMidX(), r.getMinY()};
}
Vec2f VisibleRect::center() {
    RectF r = getVisibleRect();
    return {r.getMidX(), r.getMidY()};
}
Vec2f VisibleRect::leftTop() {
    RectF r = getVisibleRect();
    return {r.getMinX(), r.getMaxY()};
}
Vec2f VisibleRect::rightTop() {
    RectF r = getVisibleRect();
    return {r.getMaxX(), r.getMaxY()};
}
Vec2f VisibleRect::leftBottom() {
    RectF r = getVisibleRect();
    return {r.getMinX(), r.getMinY()};
}
Vec2f VisibleRect::rightBottom() {
    RectF r = getVisibleRect();
    return {r.getMaxX(), r.getMinY()};
}

}  // namespace engine
