/*
 * Draws a picture cut to a percentage of its width. getShownRect turns the percentage and
 * direction into a rectangle in node space, and visit clips the normal drawing to it, so a new
 * percentage changes neither texture nor content size.
 */
#include "engine/ui/LoadingBar.h"

#include <cmath>

#include "engine/Renderer.h"

namespace engine::ui {

RefPtr<LoadingBar> LoadingBar::create() {
    RefPtr<LoadingBar> b(new LoadingBar());
    return b->init() ? b : nullptr;
}

RefPtr<LoadingBar> LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    RefPtr<LoadingBar> b = create();
    if (!b) return nullptr;
    b->loadTexture(name, type);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    return loadPicture(name, type, "LoadingBar");
}

void LoadingBar::setPercent(float percent) {
    // clamp would let NaN through, because comparisons with NaN are false, and both percentage
    // tests in visit would then miss it.
    if (std::isnan(percent)) percent = 0;
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

RectF LoadingBar::getShownRect() const {
    const SizeF size = getContentSize();
    float w = size.width * percent_ / 100.0f;
    // With a width of 200 at 25 percent, w is 50: LEFT gives x 0 and RIGHT gives x 150.
    float x = direction_ == Direction::LEFT ? 0.0f : size.width - w;
    return RectF(x, 0, w, size.height);
}

void LoadingBar::visit(Renderer& renderer, const DrawState& parent) {
    if (!isVisible()) return;
    if (percent_ >= 100.0f) {
        Widget::visit(renderer, parent);
        return;
    }
    // An empty bar skips Widget::visit altogether, so its child nodes are not drawn either.
    if (percent_ <= 0.0f) return;
    const AffineTransform world = parent.world * getNodeToParentTransform();
    const RectF r = getShownRect();
    // Each corner is transformed separately, so the clip area turns with a rotated bar.
    renderer.pushClip({world.apply({r.getMinX(), r.getMinY()}), world.apply({r.getMaxX(), r.getMinY()}),
                       world.apply({r.getMaxX(), r.getMaxY()}), world.apply({r.getMinX(), r.getMaxY()})},
                      false);
    Widget::visit(renderer, parent);
    renderer.popClip();
}

RefPtr<Widget> LoadingBar::makeEmptyCopy() const { return LoadingBar::create(); }

void LoadingBar::copyOwnProperties(const Widget* model) {
    auto* m = dynamic_cast<const LoadingBar*>(model);
    if (!m) return;
    loadTexture(m->getTextureFileName(), m->getTextureResType());
    percent_ = m->percent_;
    direction_ = m->direction_;
}

}  // namespace engine::ui
