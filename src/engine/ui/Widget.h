// The base of the UI widgets: a node that can take touches one at a time.
//
// A touch-enabled widget claims a touch that begins inside its content
// rectangle while it is running, visible (with every ancestor), enabled and
// not clipped away by an ancestor that clips (a page view, a list view, a
// clipping panel). It then reports BEGAN, MOVED, and on release ENDED when
// the touch is let go still on the widget (and the press was not taken over
// by a scrolling parent), CANCELED otherwise. Every event is also offered to
// the nearest ancestor widget (interceptTouchEvent), so a scrolling container
// can drag its content when the press began on one of its items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Node.h"

namespace engine::ui {

// Where a picture comes from: a plain file, or a frame of the sprite-frame cache.
enum class TextureResType { Local, Plist };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static RefPtr<Widget> create();
    Widget();
    ~Widget() override;
    bool init() override;

    // Touches are off by default; buttons and scrolling containers turn them on.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touches; subclasses also show it disabled.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Bright or dimmed look (a button's disabled picture), without touching the touch state.
    void setBright(bool on);
    bool isBright() const { return bright_; }
    // While held: true as long as the touch stays inside.
    bool isHighlighted() const { return highlighted_; }
    // A claimed touch is not offered to listeners behind this widget. Default true.
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    // Called after ENDED: a completed tap.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // Node space hit test against the content rectangle; `world` in design units.
    virtual bool hitTest(const Vec2f& world) const;
    // False when an ancestor that clips does not contain the point.
    bool isClippingParentContainsPoint(const Vec2f& world) const;
    // Visible itself and through all its ancestors.
    bool isVisibleInTree() const;
    // Whether this widget cuts its drawing (and its children's touches) to its box.
    virtual bool isClippingEnabled() const { return false; }

    Vec2f getTouchBeganPosition() const { return touchBegan_; }
    Vec2f getTouchMovePosition() const { return touchMoved_; }
    Vec2f getTouchEndPosition() const { return touchEnded_; }

    // A scrolling ancestor took the press over: the release reports CANCELED.
    void cancelPress();

    // A tap that comes from a key or a gamepad: BEGAN, ENDED and the click,
    // as a finger's tap reports them. False (and nothing reported) when the
    // widget would not take a touch now: not running, hidden, disabled or
    // not touch enabled.
    bool pressFromKeys();

    // A deep copy: properties, callbacks and the widget children (plain nodes
    // that are not widgets are left out).
    RefPtr<Widget> clone() const;

    // A child widget's touch, offered before the child reports it. The default
    // passes it on to the next ancestor widget.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    void onEnter() override;
    void onExit() override;

    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

protected:
    // The touch listener's handlers; subclasses extend them.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // The look follows these; subclasses switch pictures.
    virtual void onPressStateChanged() {}
    virtual void onBrightChanged() { onPressStateChanged(); }
    void setHighlighted(bool on);

    virtual RefPtr<Widget> makeEmptyCopy() const;
    virtual void copyOwnProperties(const Widget* model) { (void)model; }
    virtual void copyWidgetChildren(const Widget* model);
    void copyProperties(const Widget* model);

    // Corners of the content rectangle in world space for a node whose
    // node-to-world transform is `world`.
    std::vector<Vec2f> contentPolygon(const AffineTransform& world) const;

private:
    void registerListener();
    void unregisterListener();
    void propagate(TouchEventType type, Touch* touch);
    void report(TouchEventType type);

    RefPtr<EventListenerTouchOneByOne> listener_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
    bool swallow_ = true;
    int touchId_ = -1;
    Vec2f touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
};

}  // namespace engine::ui
