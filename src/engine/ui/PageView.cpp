/*
 * Lays pages side by side and shows page i by moving the inner container to x = -i * width. Drag
 * releases and scrollToPage go through turnTo, which sets current_ and eventPending_ and starts
 * the animation; onAutoScrollFinished trades the flag for one TURNING event. Layout and
 * setCurrentPageIndex move the container at once instead. The dots are drawn from current_, so
 * they change when a scroll starts, not when it ends.
 */
#include "engine/ui/PageView.h"

#include <cmath>

#include "engine/Renderer.h"

namespace engine::ui {

namespace {
constexpr int kDotSegments = 16;
}  // namespace

RefPtr<PageView> PageView::create() {
    RefPtr<PageView> v(new PageView());
    return v->init() ? v : nullptr;
}

PageView::PageView() : ScrollView(Axis::Horizontal) {}

// --- pages ---------------------------------------------------------------

void PageView::addPage(Widget* page) { insertPage(page, int(pages_.size())); }

// current_ keeps its number, not its page: with page 1 current, inserting at 0 leaves the view on
// the page that used to be 0.
void PageView::insertPage(Widget* page, int index) {
    if (!page || page->getParent()) return;
    index = std::clamp(index, 0, int(pages_.size()));
    pages_.insert(pages_.begin() + index, page);
    inner_->addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    // Returns right after the removal, since the erase shifts the indices this loop runs over.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page) return removePageAtIndex(int(i));
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || index >= int(pages_.size())) return;
    RefPtr<Widget> page = pages_[size_t(index)];
    pages_.erase(pages_.begin() + index);
    inner_->removeChild(page);
    // Removing the last of three pages while it is current makes page 1 current.
    current_ = clampIndex(current_);
    layoutPages();
}

void PageView::removeAllPages() {
    for (auto& page : pages_) inner_->removeChild(page);
    pages_.clear();
    current_ = 0;
    layoutPages();
}

Widget* PageView::getPage(int index) const {
    if (index < 0 || index >= int(pages_.size())) return nullptr;
    return pages_[size_t(index)].get();
}

int PageView::clampIndex(int index) const {
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (pages_.empty()) return 0;
    return std::clamp(index, 0, int(pages_.size()) - 1);
}

void PageView::setContentSize(const SizeF& size) {
    ScrollView::setContentSize(size);
    if (inner_) layoutPages();
}

void PageView::layoutPages() {
    const SizeF size = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i].get();
        page->setContentSize(size);
        Vec2f anchor = page->isIgnoreAnchorPointForPosition() ? Vec2f() : page->getAnchorPoint();
        // In a view 320 wide, page 2 with its anchor in the middle gets x = 640 + 160 = 800.
        page->setPosition(float(i) * size.width + anchor.x * size.width, anchor.y * size.height);
    }
    inner_->setContentSize(SizeF(size.width * float(pages_.size()), size.height));
    // A running scroll may be heading for a position from the old width, so it is stopped and the
    // view goes straight to current_.
    stopAutoScroll();
    setInnerContainerPosition(Vec2f(pageX(current_), 0));
}

// --- scrolling -----------------------------------------------------------

void PageView::scrollToPage(int index) { scrollToPage(index, kScrollDuration); }

void PageView::scrollToPage(int index, float seconds) { turnTo(clampIndex(index), seconds); }

void PageView::setCurrentPageIndex(int index) {
    current_ = clampIndex(index);
    // Cleared before the scroll is stopped, so the interrupted scroll cannot report a turn.
    eventPending_ = false;
    stopAutoScroll();
    setInnerContainerPosition(Vec2f(pageX(current_), 0));
}

void PageView::turnTo(int index, float seconds) {
    // Both are set before the animation starts, so they are ready however soon it finishes.
    current_ = index;
    eventPending_ = true;
    startAutoScroll(Vec2f(pageX(index), 0), seconds);
}

int PageView::nearestPage() const {
    float w = getContentSize().width;
    if (w <= 0) return current_;
    // With pages 320 wide and the container at x = -500 the quotient is 1.56, so page 2 is
    // nearest.
    return clampIndex(int(std::lround(-getInnerContainerPosition().x / w)));
}

void PageView::onDragMoved(Vec2f delta) {
    if (pages_.empty()) return;
    float x = getPressInnerPosition().x + delta.x;
    // x falls from 0 at the first page to a negative value at the last, so last is the smaller
    // number. With three pages of 320 it is -640, and a drag to -700 shows -670.
    const float first = 0.0f, last = pageX(int(pages_.size()) - 1);
    // Beyond the ends the pages follow the finger at half speed.
    if (x > first) x = first + (x - first) * 0.5f;
    else if (x < last) x = last + (x - last) * 0.5f;
    setInnerContainerPosition(Vec2f(x, 0));
}

void PageView::onDragReleased(bool dragged, Vec2f velocity, Vec2f delta) {
    if (pages_.empty()) return;
    int target = nearestPage();
    float w = getContentSize().width;
    // Speed and distance must both be reached, so a quick twitch of a few units does not turn the
    // page.
    if (dragged && w > 0 && std::fabs(velocity.x) >= kFlickSpeed && std::fabs(delta.x) >= kFlickMinDistance) {
        // The next page in the flick's direction from where the pages stand now.
        float at = -getInnerContainerPosition().x / w;
        // At 1.2 pages a flick to the left goes to 2 and one to the right goes to 1. The small
        // tolerance absorbs rounding, so a position of 1.00001 counts as page 1 and a left flick
        // does not skip to 2.
        target = clampIndex(int(velocity.x < 0 ? std::ceil(at - 1e-4f) : std::floor(at + 1e-4f)));
    }
    bool atRest = getInnerContainerPosition().x == pageX(target);
    // A tap that caught the pages between two positions is not at rest and goes on to turnTo, so
    // the view does not stay there.
    if (!dragged && atRest && target == current_) return;   // a tap on a settled page
    turnTo(target, kScrollDuration);
}

void PageView::onAutoScrollFinished() {
    if (!eventPending_) return;
    // Cleared before the callback runs, so a scrollToPage made inside it can set the flag again
    // for its own event.
    eventPending_ = false;
    if (callback_) {
        // The local copy stays valid even if the callback installs another listener while it runs.
        PageViewCallback callback = callback_;
        callback(this, EventType::TURNING);
    }
}

// --- indicator -----------------------------------------------------------

void PageView::setIndicatorPosition(const Vec2f& p) {
    // The later of the two position setters decides. A position set here stays put when the view
    // is resized, while a fraction follows the size.
    indicatorByAnchor_ = false;
    indicatorPosition_ = p;
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2f& a) {
    indicatorByAnchor_ = true;
    indicatorAnchor_ = a;
}

std::vector<Vec2f> PageView::getIndicatorDotPositions() const {
    const SizeF size = getContentSize();
    Vec2f centre = indicatorByAnchor_ ? Vec2f(size.width * indicatorAnchor_.x, size.height * indicatorAnchor_.y)
                                      : indicatorPosition_;
    std::vector<Vec2f> dots;
    float n = float(pages_.size());
    // Spreads the row evenly about its centre: three dots with a spacing of 23 lie at -23, 0 and
    // +23.
    for (size_t i = 0; i < pages_.size(); ++i)
        dots.push_back(centre + Vec2f((float(i) - (n - 1) * 0.5f) * indicatorSpacing_, 0));
    return dots;
}

void PageView::drawOverlay(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
    if (!indicatorEnabled_ || pages_.size() < 1) return;
    std::vector<Vec2f> dots = getIndicatorDotPositions();
    std::vector<Vec2f> circle(kDotSegments);
    for (size_t i = 0; i < dots.size(); ++i) {
        bool selected = int(i) == current_;
        const Color3B& c = selected ? selectedColor_ : nodesColor_;
        // The view's opacity scales the dot's own: at 128 a dot of 160 is drawn with 80 and the
        // selected one with 128.
        unsigned alpha = (selected ? 255u : nodesOpacity_) * opacity / 255u;
        for (int k = 0; k < kDotSegments; ++k) {
            float a = float(k) * 6.2831853f / kDotSegments;
            // The outline is transformed point by point, so the dots scale and turn with the view.
            circle[size_t(k)] = world.apply(dots[i] + Vec2f(std::cos(a), std::sin(a)) * indicatorRadius_);
        }
        renderer.drawPolygon(circle, Color4B{c.r, c.g, c.b, uint8_t(alpha)});
    }
}

// --- copies --------------------------------------------------------------

RefPtr<Widget> PageView::makeEmptyCopy() const { return PageView::create(); }

void PageView::copyOwnProperties(const Widget* model) {
    ScrollView::copyOwnProperties(model);
    auto* m = dynamic_cast<const PageView*>(model);
    if (!m) return;
    removeAllPages();
    for (const auto& page : m->pages_)
        if (RefPtr<Widget> copy = page->clone()) addPage(copy);
    // The copy shares the listener's behaviour but passes itself as the sender.
    callback_ = m->callback_;
    indicatorEnabled_ = m->indicatorEnabled_;
    indicatorByAnchor_ = m->indicatorByAnchor_;
    indicatorAnchor_ = m->indicatorAnchor_;
    indicatorPosition_ = m->indicatorPosition_;
    selectedColor_ = m->selectedColor_;
    nodesColor_ = m->nodesColor_;
    nodesOpacity_ = m->nodesOpacity_;
    indicatorSpacing_ = m->indicatorSpacing_;
    indicatorRadius_ = m->indicatorRadius_;
    // Has to follow the pages, because the index is clamped to the pages present and would become
    // 0 in an empty view.
    setCurrentPageIndex(m->current_);
}

}  // namespace engine::ui
