// The scene-graph node: transform, hierarchy, lifecycle, actions, timers and drawing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

// Values that cascade from parent to child while the tree is drawn.
struct DrawState {
    AffineTransform world;      // node space -> world (design) space
    uint8_t opacity = 255;      // displayed opacity
    Color3B color;              // displayed colour
};

class Node : public Ref {
public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- hierarchy -------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes and, with cleanup, stops the node's actions, timers and listeners.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getParent() const { return parent_; }
    // Children in drawing order: by local z-order, ties in insertion order.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Depth-first search of the whole subtree by name (first match).
    Node* findDescendantByName(const std::string& name) const;
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    Scene* getScene() const;

    // --- identity --------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- transform -------------------------------------------------------
    virtual void setPosition(const Vec2f& p);
    void setPosition(float x, float y) { setPosition(Vec2f(x, y)); }
    const Vec2f& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2f(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2f(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2f& a);
    const Vec2f& getAnchorPoint() const { return anchorPoint_; }
    Vec2f getAnchorPointInPoints() const;
    virtual void setContentSize(const SizeF& s);
    const SizeF& getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }   // meaningful when uniform
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }
    // A node whose anchor is ignored is positioned by its bottom-left corner (scenes, layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2f convertToNodeSpace(const Vec2f& world) const;
    Vec2f convertToWorldSpace(const Vec2f& local) const;
    Vec2f convertToNodeSpaceAR(const Vec2f& world) const;   // relative to the anchor point
    Vec2f convertToWorldSpaceAR(const Vec2f& local) const;
    // (0, 0, content size) in the parent's space.
    virtual RectF getBoundingBox() const;

    // --- appearance ------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- lifecycle -------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions, timers and event listeners of this node and its subtree.
    virtual void cleanup();

    // --- placement from the visible area ----------------------------------
    // Places the node at the visible area's point `anchor` (0..1 of its
    // width and height: (0, 1) the top-left corner, (0.5, 0.5) the centre)
    // plus offset, in design units, and keeps it there when the visible area
    // changes (a resized window). For nodes whose parent sits at the origin.
    void pinToVisibleArea(Vec2f anchor, Vec2f offset = {});
    // Called on the node and its subtree, after the pins moved, when the
    // visible area changed; layers that compute from it redo that here.
    virtual void onVisibleAreaChanged() {}
    // Engine use: moves this subtree's pins and calls onVisibleAreaChanged.
    void visibleAreaChanged();

    // --- actions ---------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers ----------------------------------------------------------
    // update(dt) is called once per frame while scheduled and not paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pause or resume this node's actions, timers and event listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing ---------------------------------------------------------
    // Draws the node and its visible subtree. Children with negative z go first.
    virtual void visit(Renderer& renderer, const DrawState& parent);
    // Draws this node's own content; state.world maps node space to world space.
    virtual void draw(Renderer& renderer, const DrawState& state) { (void)renderer; (void)state; }

protected:
    void sortChildrenIfNeeded() const;
    DrawState childState(const DrawState& parent) const;

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = -1;
    std::string name_;

    Vec2f position_;
    Vec2f anchorPoint_;
    SizeF contentSize_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool pinned_ = false;
    Vec2f pinAnchor_, pinOffset_;

    bool running_ = false;
    // Set between onEnterTransitionDidFinish and onExitTransitionDidStart, so a
    // child added to a settled tree hears both enter callbacks.
    bool transitionFinished_ = false;
};

}  // namespace engine
