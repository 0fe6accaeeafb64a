/*
 * Draws a container's background, clips what lies inside it and copies its look to clones. visit()
 * wraps the base traversal in a clip when clipping is on, and both the clip and the background
 * take their shape from contentPolygon(), so they follow the widget's rotation and scale.
 */
#include "engine/ui/Panel.h"

#include "engine/Renderer.h"

namespace engine::ui {

RefPtr<Panel> Panel::create() {
    RefPtr<Panel> p(new Panel());
    return p->init() ? p : nullptr;
}

Panel::Panel() { anchorPoint_ = Vec2f(0, 0); }

void Panel::setBackGroundColor(const Color3B& color) {
    backgroundColor_ = color;
    backgroundType_ = BackGroundColorType::SOLID;
}

void Panel::visit(Renderer& renderer, const DrawState& parent) {
    if (!isVisible()) return;
    const AffineTransform world = parent.world * getNodeToParentTransform();
    if (clipping_) renderer.pushClip(contentPolygon(world), false);
    Widget::visit(renderer, parent);
    // Must mirror the push above, since an unmatched push would leave the clip in force for
    // whatever is visited next.
    if (clipping_) renderer.popClip();
    drawOverlay(renderer, world, getDisplayedOpacity());
}

void Panel::draw(Renderer& renderer, const DrawState& state) {
    if (backgroundType_ != BackGroundColorType::SOLID) return;
    if (contentSize_.width <= 0 || contentSize_.height <= 0) return;
    // Widened to unsigned before dividing: opacity 128 under a node opacity of 128 gives 16384 /
    // 255 = 64.
    Color4B c{backgroundColor_.r, backgroundColor_.g, backgroundColor_.b,
              uint8_t(unsigned(backgroundOpacity_) * state.opacity / 255)};
    if (c.a == 0) return;
    renderer.drawPolygon(contentPolygon(state.world), c);
}

RefPtr<Widget> Panel::makeEmptyCopy() const { return Panel::create(); }

void Panel::copyOwnProperties(const Widget* model) {
    auto* m = dynamic_cast<const Panel*>(model);
    if (!m) return;
    backgroundType_ = m->backgroundType_;
    backgroundColor_ = m->backgroundColor_;
    backgroundOpacity_ = m->backgroundOpacity_;
    clipping_ = m->clipping_;
}

}  // namespace engine::ui
