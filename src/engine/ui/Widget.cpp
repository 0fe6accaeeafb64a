/*
 * Gives a scene node touch handling, clicks and cloning. The listener's callbacks lead to the
 * touch handlers, which follow one touch by touchId_, offer its events to the nearest ancestor
 * widget and then report them to the user's callback. An ancestor can answer such an offer with
 * cancelPress() to take the press over. The listener is registered when the widget is both running
 * and touch enabled, and clone() fills an object from makeEmptyCopy() through copyProperties().
 */
#include "engine/ui/Widget.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine::ui {

RefPtr<Widget> Widget::create() {
    RefPtr<Widget> w(new Widget());
    return w->init() ? w : nullptr;
}

Widget::Widget() { anchorPoint_ = Vec2f(0.5f, 0.5f); }

Widget::~Widget() = default;

bool Widget::init() { return true; }

void Widget::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    // Outside a running scene only the flag changes, and onEnter() registers the listener later.
    if (!isRunning()) return;
    if (on) registerListener();
    else unregisterListener();
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    // The touch is still followed after this, and its release reports CANCELED.
    if (!on && touchId_ != -1) cancelPress();
    setBright(on);
}

void Widget::setBright(bool on) {
    bright_ = on;
    onBrightChanged();
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallowTouches(on);
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    onPressStateChanged();
}

// Leaves touchId_ set, so moves and the release still arrive and reach the ancestors. The flag
// keeps onTouchMoved() from highlighting the widget again and makes onTouchEnded() report CANCELED
// without a click.
void Widget::cancelPress() {
    pressCancelled_ = true;
    setHighlighted(false);
}

bool Widget::hitTest(const Vec2f& world) const {
    // Testing in node space lets a rotated or scaled widget be checked against its plain,
    // unrotated box.
    Vec2f local = convertToNodeSpace(world);
    return RectF(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2f& world) const {
    // Looks at every ancestor, not just the nearest: an item in a list inside a page must lie
    // within both boxes.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(world)) return false;
    }
    return true;
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

std::vector<Vec2f> Widget::contentPolygon(const AffineTransform& world) const {
    float w = contentSize_.width, h = contentSize_.height;
    // The corners run around the rectangle in order, so the outline does not cross itself.
    return {world.apply({0, 0}), world.apply({w, 0}), world.apply({w, h}), world.apply({0, h})};
}

// --- touches -------------------------------------------------------------

void Widget::registerListener() {
    if (listener_ && listener_->registered) return;
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        // The lambdas hold a bare pointer, so the listener does not keep the widget alive.
        // onExit() takes the listener off the dispatcher, and the same object is registered again
        // on the next entry.
        listener_->onTouchBegan = [this](Touch* t, void*) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, void*) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, void*) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t, void*) { onTouchCancelled(t); };
    }
    listener_->setSwallowTouches(swallow_);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::unregisterListener() {
    if (!listener_ || !listener_->registered) return;
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    unregisterListener();
    // A touch held while the widget leaves is forgotten without a report. Keeping its id would
    // make onTouchBegan() refuse every touch after a new entry.
    touchId_ = -1;
    pressCancelled_ = false;
    setHighlighted(false);
    Node::onExit();
}

bool Widget::onTouchBegan(Touch* touch) {
    if (touchId_ != -1) return false;   // one finger at a time
    Vec2f p = touch->getLocation();
    if (!isRunning() || !touchEnabled_ || !enabled_ || !isVisibleInTree()) return false;
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    // A callback may remove the widget from its parent, and this reference keeps it alive until
    // the handler returns.
    RefPtr<Widget> keep(this);
    touchId_ = touch->getId();
    touchBegan_ = touchMoved_ = p;
    pressCancelled_ = false;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (touch->getId() != touchId_) return;
    RefPtr<Widget> keep(this);
    Vec2f p = touch->getLocation();
    touchMoved_ = p;
    // Offered before the highlight is updated, because a scrolling ancestor may call cancelPress()
    // in here and the test below must see it.
    propagate(TouchEventType::MOVED, touch);
    if (!pressCancelled_) setHighlighted(hitTest(p) && isClippingParentContainsPoint(p));
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    if (touch->getId() != touchId_) return;
    RefPtr<Widget> keep(this);
    Vec2f p = touch->getLocation();
    touchEnded_ = p;
    // Cleared before any callback runs, so a handler that calls setEnabled(false) does not cancel
    // a press that is already over.
    touchId_ = -1;
    propagate(TouchEventType::ENDED, touch);
    // Worked out after the offer, since an ancestor may still cancel the press there, and before
    // the flag is reset.
    bool onWidget = !pressCancelled_ && enabled_ && hitTest(p) && isClippingParentContainsPoint(p);
    pressCancelled_ = false;
    setHighlighted(false);
    if (!onWidget) {
        report(TouchEventType::CANCELED);
        return;
    }
    report(TouchEventType::ENDED);
    // Tested after the ENDED report, so a handler that clears the click callback also prevents the
    // click. The local copy stays valid if the click handler replaces the callback.
    if (clickCallback_) {
        ClickCallback click = clickCallback_;
        click(this);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    if (touch->getId() != touchId_) return;
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    touchId_ = -1;
    propagate(TouchEventType::CANCELED, touch);
    pressCancelled_ = false;
    setHighlighted(false);
    report(TouchEventType::CANCELED);
}

// Does not offer the events to ancestors or touch touchId_, so a key press cannot start a drag in
// a scrolling container.
bool Widget::pressFromKeys() {
    if (!isRunning() || !touchEnabled_ || !enabled_ || !isVisibleInTree()) return false;
    RefPtr<Widget> keep(this);
    setHighlighted(true);
    report(TouchEventType::BEGAN);
    setHighlighted(false);
    report(TouchEventType::ENDED);
    if (clickCallback_) {
        ClickCallback click = clickCallback_;
        click(this);
    }
    return true;
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Passes the original sender on unchanged, so a distant container learns which item was
    // pressed and not which widget relayed it.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
}

void Widget::report(TouchEventType type) {
    if (!touchCallback_) return;
    // A handler may replace its own callback; keep the one being called alive.
    TouchCallback callback = touchCallback_;
    callback(this, type);
}

// --- copies --------------------------------------------------------------

RefPtr<Widget> Widget::clone() const {
    RefPtr<Widget> copy = makeEmptyCopy();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    return copy;
}

RefPtr<Widget> Widget::makeEmptyCopy() const { return Widget::create(); }

void Widget::copyProperties(const Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setLocalZOrder(model->getLocalZOrder());
    setIgnoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    setAnchorPoint(model->getAnchorPoint());
    setPosition(model->getPosition());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setVisible(model->isVisible());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setContentSize(model->getContentSize());

    touchCallback_ = model->touchCallback_;
    clickCallback_ = model->clickCallback_;
    setSwallowTouches(model->swallow_);
    setTouchEnabled(model->touchEnabled_);
    // Assigned directly because setEnabled() would also change the brightness, which is copied on
    // its own below.
    enabled_ = model->enabled_;

    copyOwnProperties(model);
    // Pictures loaded above may have set a size of their own.
    setContentSize(model->getContentSize());
    // Comes after copyOwnProperties(), so that onBrightChanged() works with the subclass's copied
    // state.
    setBright(model->bright_);
    copyWidgetChildren(model);
}

void Widget::copyWidgetChildren(const Widget* model) {
    for (const RefPtr<Node>& child : model->getChildren()) {
        auto* w = dynamic_cast<Widget*>(child.get());
        // Skips plain nodes such as the label of a Text, which copyOwnProperties() has already
        // rebuilt in the copy. A child that cannot be cloned is left out and the others are still
        // copied.
        if (!w) continue;
        if (RefPtr<Widget> copy = w->clone()) addChild(copy, w->getLocalZOrder());
    }
}

}  // namespace engine::ui
