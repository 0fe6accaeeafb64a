// What the page view and the list view share: an inner container dragged
// along one axis by a touch, clipped to the view's box, and moved by an
// animation when the touch lets go.
//
// A touch that begins on the view, or on an item inside it, drives the drag.
// Once it has moved past a small threshold along the axis, the item's press is
// taken over (its release reports CANCELED). Items that do not swallow
// their touches leave the view its own listener; items that do are followed
// through interceptTouchEvent.
#pragma once

#include <deque>

#include "engine/ui/Panel.h"

namespace engine::ui {

class ScrollView : public Panel {
public:
    enum class Axis { Horizontal, Vertical };
    // Movement along the axis, in design units, before a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    Node* getInnerContainer() const { return inner_.get(); }
    Vec2f getInnerContainerPosition() const;
    bool isDragging() const { return dragging_; }
    bool isAutoScrolling() const { return autoScrolling_; }
    Axis getAxis() const { return axis_; }

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    explicit ScrollView(Axis axis);
    bool init() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    // Hooks of the two views. delta: touch movement since the press.
    virtual void onDragMoved(Vec2f delta) = 0;
    // velocity in units per second at the release; dragged false for a tap.
    virtual void onDragReleased(bool dragged, Vec2f velocity, Vec2f delta) = 0;
    virtual void onAutoScrollFinished() {}
    // Every frame while not dragged and not auto-scrolling (inertia).
    virtual void onIdleStep(float dt) { (void)dt; }

    // Moves the inner container to `to` over `seconds` with an ease-out; at once for 0.
    void startAutoScroll(Vec2f to, float seconds);
    void stopAutoScroll();
    void setInnerContainerPosition(Vec2f p);
    // The inner container's position when the drag's touch went down.
    Vec2f getPressInnerPosition() const { return pressInner_; }

    RefPtr<Node> inner_;

private:
    struct Sample {
        double time;
        Vec2f location;
    };
    bool pressTouch(Touch* touch);
    void moveTouch(Touch* touch);
    void releaseTouch(Touch* touch);
    Vec2f releaseVelocity() const;
    static double now();

    Axis axis_;
    int touchId_ = -1;
    Vec2f pressLocation_, pressInner_;
    bool dragging_ = false;
    std::deque<Sample> samples_;
    // The item whose press this drag may take over, and whether its events drive the drag.
    RefPtr<Widget> pressedChild_;
    int pressedTouchId_ = -1;
    bool childDrives_ = false;

    bool autoScrolling_ = false;
    Vec2f scrollFrom_, scrollTo_;
    double scrollElapsed_ = 0, scrollDuration_ = 0;
};

}  // namespace engine::ui
