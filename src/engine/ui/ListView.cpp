/*
 * Stacks items downwards in the inner container and expresses dragging, gliding and jumping as one
 * scroll offset. Changes to the items, margin, gravity or view size end in layoutItems, which
 * places everything again and stops any motion. A release leaves its speed in glide_; onIdleStep
 * uses it up frame by frame, and settle then springs the list back if it stands past an end.
 */
#include "engine/ui/ListView.h"

#include <cmath>

namespace engine::ui {

namespace {
// Glide speed lost per second after a release (keeps 10 %), and much faster past an end.
constexpr double kGlideKeptPerSecond = 0.1;
constexpr double kOvershootKeptPerSecond = 1e-12;
// Slower than this, in units per second, the list counts as standing still.
constexpr float kGlideStopSpeed = 20.0f;
}  // namespace

RefPtr<ListView> ListView::create() {
    RefPtr<ListView> v(new ListView());
    return v->init() ? v : nullptr;
}

ListView::ListView() : ScrollView(Axis::Vertical) {}

// --- items ---------------------------------------------------------------

bool ListView::pushBackDefaultItem() { return insertDefaultItem(int(items_.size())); }

bool ListView::insertDefaultItem(int index) {
    if (!model_) return false;
    RefPtr<Widget> item = model_->clone();
    if (!item) return false;
    insertCustomItem(item, index);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, int(items_.size())); }

void ListView::insertCustomItem(Widget* item, int index) {
    // An item that already has a parent is ignored, so the same widget cannot be in the list
    // twice.
    if (!item || item->getParent()) return;
    index = std::clamp(index, 0, int(items_.size()));
    items_.insert(items_.begin() + index, item);
    inner_->addChild(item);
    layoutItems();
}

void ListView::removeItem(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    // This reference keeps the item alive between leaving items_ and leaving the inner container.
    RefPtr<Widget> item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    inner_->removeChild(item);
    layoutItems();
}

void ListView::removeLastItem() { removeItem(int(items_.size()) - 1); }

void ListView::removeAllItems() {
    for (auto& item : items_) inner_->removeChild(item);
    items_.clear();
    layoutItems();
}

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= int(items_.size())) return nullptr;
    return items_[size_t(index)].get();
}

int ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return int(i);
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    layoutItems();
}

void ListView::setGravity(Gravity g) {
    gravity_ = g;
    layoutItems();
}

void ListView::setContentSize(const SizeF& size) {
    ScrollView::setContentSize(size);
    if (inner_) layoutItems();
}

// Margins count only between items: three items of 40 with a margin of 10 need 140. The result is
// at least the view's height, so a short list stays at the top of the view.
float ListView::innerHeight() const {
    float h = 0;
    for (size_t i = 0; i < items_.size(); ++i) h += items_[i]->getContentSize().height + (i ? margin_ : 0.0f);
    return std::max(h, getContentSize().height);
}

void ListView::layoutItems() {
    // Must be read before the inner container is resized below, because the offset is worked out
    // from its current height.
    const float keep = getScrollOffset();
    const SizeF view = getContentSize();
    const float innerH = innerHeight();
    // y grows upwards, so the first item hangs from the inner container's top edge and the rest
    // follow below.
    float top = innerH;
    for (auto& item : items_) {
        // Laid out by their unscaled size, so a pulsing item does not move its neighbours.
        const SizeF s = item->getContentSize();
        Vec2f anchor = item->isIgnoreAnchorPointForPosition() ? Vec2f() : item->getAnchorPoint();
        float left = 0;
        if (gravity_ == Gravity::CENTER_HORIZONTAL) left = (view.width - s.width) * 0.5f;
        else if (gravity_ == Gravity::RIGHT) left = view.width - s.width;
        // The position is that of the anchor point: with top at 140, an item 40 high and anchored
        // at its middle gets y = 140 - 40 + 20 = 120.
        item->setPosition(left + anchor.x * s.width, top - s.height + anchor.y * s.height);
        top -= s.height + margin_;
    }
    inner_->setContentSize(SizeF(view.width, innerH));
    stopAutoScroll();
    glide_ = 0;
    // The list stays where it was if it can. With an offset of 300 and the contents shrunk to 400
    // in a view of 200, it moves to 200.
    setScrollOffset(std::clamp(keep, 0.0f, std::max(0.0f, innerH - view.height)));
}

// --- scrolling -----------------------------------------------------------

float ListView::getMaxScroll() const { return std::max(0.0f, innerHeight() - getContentSize().height); }

// Offset 0 lines up the tops of container and view. In a view of 200 with contents of 500, the
// container's y is -300 at the top of the list and 0 at the end, which is offset 300.
float ListView::getScrollOffset() const {
    if (!inner_) return 0;
    return getInnerContainerPosition().y - (getContentSize().height - inner_->getContentSize().height);
}

void ListView::setScrollOffset(float s) {
    setInnerContainerPosition(Vec2f(0, getContentSize().height - inner_->getContentSize().height + s));
}

void ListView::jumpToTop() {
    stopAutoScroll();
    glide_ = 0;
    setScrollOffset(0);
}

void ListView::jumpToBottom() {
    stopAutoScroll();
    glide_ = 0;
    setScrollOffset(getMaxScroll());
}

void ListView::scrollToTop(float seconds) {
    // A leftover glide would pull against the animation, so it is dropped first.
    glide_ = 0;
    startAutoScroll(Vec2f(0, getContentSize().height - inner_->getContentSize().height), seconds);
}

void ListView::scrollToBottom(float seconds) {
    glide_ = 0;
    startAutoScroll(Vec2f(0, getContentSize().height - inner_->getContentSize().height + getMaxScroll()), seconds);
}

void ListView::onDragMoved(Vec2f delta) {
    glide_ = 0;
    // The drag is measured from where the container stood at the press, not from its current
    // place, so the halving past an end is not applied again on each move.
    const float base = getPressInnerPosition().y - (getContentSize().height - inner_->getContentSize().height);
    float s = base + delta.y;
    const float max = getMaxScroll();
    if (bounce_) {
        // Past an end the list follows at half speed: -40 becomes -20, and 360 with a maximum of
        // 300 becomes 330.
        if (s < 0) s *= 0.5f;
        else if (s > max) s = max + (s - max) * 0.5f;
    } else {
        s = std::clamp(s, 0.0f, max);
    }
    setScrollOffset(s);
}

void ListView::onDragReleased(bool dragged, Vec2f velocity, Vec2f delta) {
    (void)delta;
    glide_ = dragged ? velocity.y : 0.0f;
    if (std::fabs(glide_) < kGlideStopSpeed) glide_ = 0;
    // Without a glide no idle step would call settle, so a list let go past an end is sent back
    // here.
    if (glide_ == 0) settle();
}

// Springs back when pulled past an end.
void ListView::settle() {
    const float s = getScrollOffset(), max = getMaxScroll();
    if (s < 0) scrollToTop(kBounceDuration);
    else if (s > max) scrollToBottom(kBounceDuration);
}

void ListView::onIdleStep(float dt) {
    if (glide_ == 0) return;
    float s = getScrollOffset() + glide_ * dt;
    const float max = getMaxScroll();
    const bool beyond = s < 0 || s > max;
    // Without bounce the glide stops dead at the end it would have crossed.
    if (beyond && !bounce_) {
        setScrollOffset(std::clamp(s, 0.0f, max));
        glide_ = 0;
        return;
    }
    setScrollOffset(s);
    // Raising to the power of dt makes the slowdown the same at any frame rate. A step of 1/60 s
    // keeps about 96 % of the speed within the ends and about 63 % beyond them.
    glide_ *= float(std::pow(beyond ? kOvershootKeptPerSecond : kGlideKeptPerSecond, double(dt)));
    if (std::fabs(glide_) < kGlideStopSpeed) {
        glide_ = 0;
        settle();
    }
}

// --- copies --------------------------------------------------------------

RefPtr<Widget> ListView::makeEmptyCopy() const { return ListView::create(); }

void ListView::copyOwnProperties(const Widget* model) {
    ScrollView::copyOwnProperties(model);
    auto* m = dynamic_cast<const ListView*>(model);
    if (!m) return;
    margin_ = m->margin_;
    gravity_ = m->gravity_;
    bounce_ = m->bounce_;
    // The copy gets its own model, so later changes to one list's model do not show in the other.
    model_ = m->model_ ? m->model_->clone() : nullptr;
    removeAllItems();
    // Comes after margin and gravity, which each insertion's layout uses. An item that cannot be
    // cloned is left out, and those after it move up one index.
    for (const auto& item : m->items_)
        if (RefPtr<Widget> copy = item->clone()) pushBackCustomItem(copy);
}

}  // namespace engine::ui
