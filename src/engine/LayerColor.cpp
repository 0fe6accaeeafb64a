/*
 * Fills a rectangle with one colour by drawing a four-point polygon. initWithColor notes which
 * sides were given as negative, and onVisibleAreaChanged later re-reads the design size for just
 * those sides; draw transforms the corners afresh on each call.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    RefPtr<LayerColor> l = makeRef<LayerColor>();
    return l->initWithColor(color, width, height) ? l : nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first: Layer::init sets the full design size, which the setContentSize below then
    // overrides.
    if (!Layer::init()) return false;
    SizeF design = Director::getInstance()->getWinSize();
    followsWidth_ = width < 0;
    followsHeight_ = height < 0;
    // With a design of 960 by 640, width -1 and height 50 give a layer of 960 by 50.
    setContentSize({width < 0 ? design.width : width, height < 0 ? design.height : height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // The fill is the layer's own; buttons on a dimming layer stay opaque.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

void LayerColor::onVisibleAreaChanged() {
    const SizeF design = Director::getInstance()->getWinSize();
    const SizeF s = getContentSize();
    setContentSize({followsWidth_ ? design.width : s.width, followsHeight_ ? design.height : s.height});
}

void LayerColor::draw(Renderer& renderer, const DrawState& state) {
    // Zero opacity, as with the default colour, submits no polygon.
    if (state.opacity == 0) return;
    const SizeF& s = getContentSize();
    std::vector<Vec2f> quad = {state.world.apply({0, 0}), state.world.apply({s.width, 0}),
                               state.world.apply({s.width, s.height}), state.world.apply({0, s.height})};
    renderer.drawPolygon(quad, {state.color.r, state.color.g, state.color.b, state.opacity});
}

}  // namespace engine
