/*
 * Keeps a tree of nodes in which a parent holds counted references to its children and a child
 * keeps a plain pointer back. Adding or reordering a child marks the list dirty, and the sort by z
 * waits until the list is drawn, returned or searched for a descendant. Enter and exit callbacks
 * run down the tree and call resume and pause, so the shared scheduler, action manager and event
 * dispatcher, which are handed the node's address, follow its running state. World transforms and
 * displayed colours are worked out from the parent chain on request, while drawing carries them
 * downward in a DrawState.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/VisibleRect.h"

namespace engine {

namespace {

// Global so that a child re-ordered later sorts after its older siblings of the same z.
uint64_t nextOrderOfArrival = 1;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Multiplies two 0..255 fractions; adding 127 rounds to the nearest step instead of down. 255
// leaves the other factor unchanged, and 128 by 128 gives (16384 + 127) / 255 = 64.
uint8_t mul8(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }

}  // namespace

RefPtr<Node> Node::create() {
    RefPtr<Node> node = makeRef<Node>();
    return node->init() ? node : nullptr;
}

Node::Node() = default;

// Children may outlive this node through references held elsewhere, so their plain parent pointers
// are cleared before they dangle.
Node::~Node() {
    for (auto& child : children_) child->parent_ = nullptr;
    // A node dropped without cleanup must not leave anything pointing at it.
    Director* d = Director::getInstance();
    d->getActionManager()->removeTarget(this);
    d->getScheduler()->removeTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this, false);
}

// --- hierarchy -----------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The tag is set before the node is attached, because attaching to a running parent calls onEnter
// at once and that callback may look at it.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logMessage(LogLevel::Warning, "Node::addChild: null child ignored");
        return;
    }
    // A node is never moved between parents implicitly: the caller has to remove it from the old
    // one first. The refusal leaves both lists as they were.
    if (child->parent_ || child == this) {
        logMessage(LogLevel::Warning, "Node::addChild: node \"%s\" already has a parent; ignored",
                   child->name_.c_str());
        return;
    }
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.emplace_back(child);
    // Only marked here, so adding many children in a row costs a single sort when the order is
    // next needed.
    childrenDirty_ = true;
    // Under a parent that is not running nothing is called now; the child is entered later by the
    // parent's own onEnter.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

// Does nothing on a node without a parent. If the parent held the last reference, the node is gone
// when this returns, so the caller must not touch it afterwards.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const RefPtr<Node>& c) { return c.get() == child; });
    // Reached when removeAllChildrenWithCleanup has already emptied the list but the child still
    // points here, for example when an exit callback removes its own node.
    if (it == children_.end()) return;
    RefPtr<Node> keep = child;   // alive through its exit callbacks
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Cleared only after the callbacks and cleanup, so they can still reach the parent and the
    // scene.
    child->parent_ = nullptr;
    // The callbacks may have changed the list; find the child again.
    it = std::find_if(children_.begin(), children_.end(),
                      [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // The list is emptied before any callback runs, so callbacks see no children and cannot
    // disturb the loop. A child they add goes into the fresh list and stays; the old ones are kept
    // alive by the local vector.
    old.swap(children_);
    for (auto& child : old) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

// Returns the live list, not a copy: adding or removing children while looping over it invalidates
// the iteration.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// Searches direct children in their current order without sorting first. Tags start at -1, so
// asking for -1 finds the first child that was never tagged.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Looks at a child, then at its whole subtree, before going on to the next sibling, so a deep
// match in an earlier branch wins over a shallow one in a later branch. The node's own name is not
// tested.
Node* Node::findDescendantByName(const std::string& name) const {
    sortChildrenIfNeeded();
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* found = c->findDescendantByName(name)) return found;
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    // An unchanged z keeps the child's place among its siblings; only a real change gives it a new
    // arrival number and puts it last within its new z.
    if (child->localZOrder_ == localZOrder) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenDirty_ = true;
}

// Goes through the parent when there is one, since the parent's list must be marked dirty for the
// new z to take effect.
void Node::setLocalZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        localZOrder_ = z;
}

// Climbs to the root and returns it if it is a Scene, so a detached subtree yields null.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // std::sort does not keep equal elements in order, so the arrival number decides ties.
    // Children given as (z, arrival) (0, 1), (0, 2), (-1, 3) end up as (-1, 3), (0, 1), (0, 2).
    std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// --- transform -----------------------------------------------------------

void Node::setPosition(const Vec2f& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2f& a) { anchorPoint_ = a; }
void Node::setContentSize(const SizeF& s) { contentSize_ = s; }
void Node::setScale(float s) { setScale(s, s); }
// Both scale setters end in the virtual setScaleX and setScaleY, so a subclass that overrides
// those two sees uniform scaling as well.
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

Vec2f Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    // parent <- translate(position) <- rotate <- scale <- translate(-anchor);
    // with the anchor ignored the position names the bottom-left corner, but
    // rotation and scale still pivot on the anchor.
    Vec2f anchor = getAnchorPointInPoints();
    // Without rotation the sine and cosine are known, which spares the trigonometry for unrotated
    // nodes.
    float c = 1.0f, s = 0.0f;
    if (rotation_ != 0.0f) {
        float r = rotation_ * kDegToRad;
        c = std::cos(r);
        s = std::sin(r);
    }
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees and scale 1 this
    // takes (1, 0) to (0, -1), which is clockwise with y pointing up.
    AffineTransform t;
    t.a = scaleX_ * c;
    t.b = -scaleX_ * s;
    t.c = scaleY_ * s;
    t.d = scaleY_ * c;
    // The translation is chosen so that the anchor lands exactly on the pivot. For a 100 x 50 node
    // with anchor (0.5, 0.5) and position (10, 10), ignoring the anchor gives pivot (60, 35), and
    // unrotated at scale 1 the corner (0, 0) lands on (10, 10).
    Vec2f pivot = ignoreAnchor_ ? position_ + anchor : position_;
    t.tx = pivot.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pivot.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied in on the left, so the nearest parent applies first and the root
    // last. Nothing is cached; every conversion below walks the chain again.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2f Node::convertToNodeSpace(const Vec2f& world) const { return getWorldToNodeTransform().apply(world); }

Vec2f Node::convertToWorldSpace(const Vec2f& local) const { return getNodeToWorldTransform().apply(local); }

// Subtracting the anchor moves the origin, so a world point lying on the anchor comes back as (0,
// 0).
Vec2f Node::convertToNodeSpaceAR(const Vec2f& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2f Node::convertToWorldSpaceAR(const Vec2f& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

RectF Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(RectF(0, 0, contentSize_.width, contentSize_.height));
}

// --- appearance ----------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    uint8_t o = opacity_;
    // The first ancestor that does not cascade ends the walk, and its own value is left out too.
    // This matches visit, which resets what such a node passes down.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = mul8(o, p->opacity_);
    return o;
}

Color3B Node::getDisplayedColor() const {
    Color3B c = color_;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_)
        c = {mul8(c.r, p->color_.r), mul8(c.g, p->color_.g), mul8(c.b, p->color_.b)};
    return c;
}

// --- lifecycle -----------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered: a child added by a callback during the loop is entered
    // by addChild, and as it is missing from the copy it is not entered twice. The parent test
    // skips children removed meanwhile.
    running_ = true;
    resume();
    std::vector<RefPtr<Node>> kids(children_);   // callbacks may change the list
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    std::vector<RefPtr<Node>> kids(children_);
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    // Cleared first, so a child added while the tree is leaving does not get
    // onEnterTransitionDidFinish.
    transitionFinished_ = false;
    std::vector<RefPtr<Node>> kids(children_);
    for (auto& c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    running_ = false;
    std::vector<RefPtr<Node>> kids(children_);
    for (auto& c : kids)
        if (c->parent_ == this) c->onExit();
}

// Walks the subtree itself and does not touch running_ or the parent links, so the nodes stay
// attached and can be given new actions and timers.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher()->removeEventListenersForTarget(this, false);
    std::vector<RefPtr<Node>> kids(children_);
    for (auto& c : kids) c->cleanup();
}

// --- actions -------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added with the last argument true; onEnter later
    // calls resume for this same target.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) actions()->removeAction(action);
}

void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// --- timers --------------------------------------------------------------

void Node::scheduleUpdate() { scheduler()->scheduleUpdate(this, 0, !running_); }

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(fn, this, interval, repeat, delay, !running_, key);
}

void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
    scheduler()->schedule(fn, this, interval, Scheduler::kRepeatForever, 0.0f, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key) {
    // Same call as schedule, with interval 0 and repeat 0, so delay is the only timing left.
    scheduler()->schedule(fn, this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// onExit calls this and onEnter calls resume, so a pause made by hand on a node does not survive
// its leaving and re-entering the tree.
void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
    dispatcher()->pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
    dispatcher()->resumeEventListenersForTarget(this, false);
}

// --- drawing -------------------------------------------------------------

DrawState Node::childState(const DrawState& parent) const {
    // Applies this node's own values to whatever the parent passed; whether the parent cascades
    // was already settled in its visit.
    DrawState s;
    s.world = parent.world * getNodeToParentTransform();
    s.opacity = mul8(parent.opacity, opacity_);
    s.color = {mul8(parent.color.r, color_.r), mul8(parent.color.g, color_.g), mul8(parent.color.b, color_.b)};
    return s;
}

void Node::visit(Renderer& renderer, const DrawState& parent) {
    if (!visible_) return;
    DrawState self = childState(parent);
    // A node that does not cascade stops the chain: its children show their own values.
    DrawState inherited = self;
    if (!cascadeOpacity_) inherited.opacity = 255;
    if (!cascadeColor_) inherited.color = Color3B::white();
    sortChildrenIfNeeded();
    size_t i = 0;
    // The list is sorted, so the negative z values form a prefix. With z values -1, 0 and 2 the
    // loop stops at index 1, the node draws itself, and the other two follow on top.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, inherited);
    draw(renderer, self);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, inherited);
}

void Node::pinToVisibleArea(Vec2f anchor, Vec2f offset) {
    // The anchor and offset are remembered so visibleAreaChanged can repeat the placement. A later
    // setPosition does not unpin the node: the next change of the area puts it back.
    pinned_ = true;
    pinAnchor_ = anchor;
    pinOffset_ = offset;
    // For an area from (0, 0) of 800 x 600, anchor (0, 1) and offset (10, -10) give (10, 590).
    const RectF v = VisibleRect::getVisibleRect();
    setPosition(Vec2f(v.getMinX() + anchor.x * v.size.width + offset.x,
                      v.getMinY() + anchor.y * v.size.height + offset.y));
}

void Node::visibleAreaChanged() {
    // A handler may remove this node from its parent; the reference keeps it alive until the loop
    // below is done.
    RefPtr<Node> keep(this);
    if (pinned_) pinToVisibleArea(pinAnchor_, pinOffset_);
    onVisibleAreaChanged();
    std::vector<RefPtr<Node>> children = children_;   // a handler may change the tree
    for (const auto& child : children) child->visibleAreaChanged();
}

}  // namespace engine
