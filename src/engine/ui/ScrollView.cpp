/*
 * Turns one touch at a time into a drag of the inner container and runs the timed scroll that may
 * follow. Touches come from the view's own handlers or, for items that swallow them, from
 * interceptTouchEvent; both paths meet in pressTouch, moveTouch and releaseTouch. Derived views
 * decide the movement in onDragMoved and onDragReleased. update then advances an auto scroll or,
 * with no touch held, gives the frame to onIdleStep.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace engine::ui {

namespace {
// The release speed is measured over the last part of the drag.
constexpr double kVelocityWindow = 0.1;
}  // namespace

ScrollView::ScrollView(Axis axis) : axis_(axis) {}

bool ScrollView::init() {
    if (!Panel::init()) return false;
    inner_ = Node::create();
    addChild(inner_);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

Vec2f ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerPosition(Vec2f p) { inner_->setPosition(p); }

double ScrollView::now() { return Director::getInstance()->getGameTime(); }

void ScrollView::onEnter() {
    Panel::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // A touch id left set here would make pressTouch refuse new touches after the view enters
    // again.
    touchId_ = -1;
    dragging_ = false;
    pressedChild_.reset();
    pressedTouchId_ = -1;
    childDrives_ = false;
    unscheduleUpdate();
    Panel::onExit();
}

// --- touches -------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!Panel::onTouchBegan(touch)) return false;
    pressTouch(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Panel::onTouchMoved(touch);
    moveTouch(touch);
}

void ScrollView::onTouchEnded(Touch* touch) {
    Panel::onTouchEnded(touch);
    releaseTouch(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Panel::onTouchCancelled(touch);
    releaseTouch(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            // One finger drives the view; an item pressed by another is left alone.
            if (pressedTouchId_ != -1 || touchId_ != -1) break;
            pressedChild_ = sender;
            pressedTouchId_ = touch->getId();
            // An item that does not swallow lets the touch reach this view's own listener too.
            childDrives_ = sender->isSwallowTouches() && pressTouch(touch);
            break;
        case TouchEventType::MOVED:
            if (childDrives_ && touch->getId() == pressedTouchId_) moveTouch(touch);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (touch->getId() != pressedTouchId_) break;
            // The release must come before the fields below are cleared, since childDrives_
            // decides whether this touch is followed.
            if (childDrives_) releaseTouch(touch);
            pressedChild_.reset();
            pressedTouchId_ = -1;
            childDrives_ = false;
            break;
    }
}

bool ScrollView::pressTouch(Touch* touch) {
    // A second finger is refused until the first is released.
    if (touchId_ != -1) return false;
    touchId_ = touch->getId();
    pressLocation_ = touch->getLocation();
    pressInner_ = inner_->getPosition();
    dragging_ = false;
    // Touching a moving view halts it where it is, without calling onAutoScrollFinished.
    stopAutoScroll();
    samples_.clear();
    samples_.push_back({now(), pressLocation_});
    return true;
}

void ScrollView::moveTouch(Touch* touch) {
    if (touch->getId() != touchId_) return;
    // Holds a reference so the view outlives the calls below, even if one of them drops its last
    // owner.
    RefPtr<Widget> keep(this);
    const Vec2f location = touch->getLocation();
    const Vec2f delta = location - pressLocation_;
    const float along = axis_ == Axis::Horizontal ? delta.x : delta.y;
    // Exactly 10 units is still a tap. Once set, dragging_ stays on even if the finger returns to
    // its starting point.
    if (!dragging_ && std::fabs(along) > kDragThreshold) {
        dragging_ = true;
        if (pressedChild_) pressedChild_->cancelPress();
    }
    samples_.push_back({now(), location});
    while (samples_.size() > 2 && samples_[1].time < samples_.back().time - kVelocityWindow) samples_.pop_front();
    // delta is measured from the press, so it includes the distance covered before the threshold
    // was passed.
    if (dragging_) onDragMoved(delta);
}

void ScrollView::releaseTouch(Touch* touch) {
    if (touch->getId() != touchId_) return;
    RefPtr<Widget> keep(this);
    const Vec2f location = touch->getLocation();
    samples_.push_back({now(), location});
    // The touch is cleared before onDragReleased runs, so that hook sees the drag as over; the
    // velocity still comes from samples_.
    touchId_ = -1;
    const bool dragged = dragging_;
    dragging_ = false;
    onDragReleased(dragged, releaseVelocity(), location - pressLocation_);
}

Vec2f ScrollView::releaseVelocity() const {
    if (samples_.size() < 2) return {};
    const Sample& last = samples_.back();
    // Picks the newest sample at least one window old, or the oldest one if none is. For times 0,
    // 0.05, 0.12 and 0.2 the window starts at 0.1, so measuring begins at 0.05.
    size_t i = 0;
    while (i + 2 < samples_.size() && samples_[i + 1].time <= last.time - kVelocityWindow) ++i;
    const Sample& first = samples_[i];
    // Several touch events can arrive within one frame: count at least one frame.
    double dt = std::max(last.time - first.time, double(Director::getInstance()->getAnimationInterval()));
    Vec2f d = last.location - first.location;
    return Vec2f(float(double(d.x) / dt), float(double(d.y) / dt));
}

// --- auto scroll ---------------------------------------------------------

void ScrollView::startAutoScroll(Vec2f to, float seconds) {
    // Here onAutoScrollFinished runs before this call returns, so callers must set any state it
    // reads beforehand.
    if (seconds <= 0.0f) {
        autoScrolling_ = false;
        setInnerContainerPosition(to);
        onAutoScrollFinished();
        return;
    }
    autoScrolling_ = true;
    scrollFrom_ = inner_->getPosition();
    scrollTo_ = to;
    scrollElapsed_ = 0;
    scrollDuration_ = seconds;
}

void ScrollView::stopAutoScroll() { autoScrolling_ = false; }

void ScrollView::update(float dt) {
    if (autoScrolling_) {
        scrollElapsed_ += double(dt);
        if (timeReached(scrollElapsed_, scrollDuration_)) {
            // Cleared before the hook, so a new scroll started there is kept. The exact target is
            // set because the last frame can overshoot the duration.
            autoScrolling_ = false;
            setInnerContainerPosition(scrollTo_);
            RefPtr<Widget> keep(this);
            onAutoScrollFinished();
            return;
        }
        // Ease out: fast at first, settling gently.
        double t = scrollElapsed_ / scrollDuration_;
        // Halfway through the time, t is 0.5 and e is 0.875, so seven eighths of the way is
        // already covered.
        float e = float(1.0 - std::pow(1.0 - t, 3.0));
        setInnerContainerPosition(scrollFrom_ + (scrollTo_ - scrollFrom_) * e);
        return;
    }
    // A finger resting on the view holds back idle movement even before it counts as a drag.
    if (touchId_ == -1) onIdleStep(dt);
}

}  // namespace engine::ui
