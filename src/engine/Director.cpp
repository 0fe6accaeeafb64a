/*
 * Holds the running scene, the frame loop and the mapping from game units to pixels.
 * mainLoopStep() moves the game on by one fixed step and drawScene() paints the result; neither
 * calls the other. During a scene change running_ is already the new scene and outgoing_ the old
 * one, until finishTransition() lets the old one go. Viewport, scale and visible area are not
 * stored but worked out on each call from the frame size, design size and aspect limits.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
constexpr double kFadeSeconds = 1.0;   // half out to black, half in
}

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

// --- scenes ----------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logMessage(LogLevel::Warning, "Director::runWithScene: no scene");
        return;
    }
    // With no scene running the new one appears at once; otherwise the change goes through the
    // fade.
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logMessage(LogLevel::Warning, "Director::replaceScene: no scene");
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    if (scene == running_.get()) return;
    // A fade still under way is completed at once, with the old scene's exit and cleanup, before
    // the next begins.
    if (outgoing_) finishTransition();

    outgoing_ = running_;
    running_ = scene;
    fadeElapsed_ = 0;
    // No taps on a screen that is going away or not yet settled.
    dispatcher_->cancelAllTouches();
    dispatcher_->setInputEnabled(false);
    outgoing_->onExitTransitionDidStart();
    // The exit hook may itself have replaced the scene; the one passed in is then no longer
    // current and is not entered here.
    if (running_.get() == scene) scene->onEnter();
}

bool Director::isShowing(const Node* node) const {
    // During a fade this holds for the new scene alone, even in the first half, when the old one
    // is still drawn.
    return node && running_ && node->getScene() == running_.get();
}

void Director::finishTransition() {
    RefPtr<Scene> out = std::move(outgoing_);
    fadeElapsed_ = 0;
    if (out) {
        out->onExit();
        out->cleanup();
    }
    dispatcher_->setInputEnabled(true);
    if (running_) running_->onEnterTransitionDidFinish();
}

void Director::setNotificationNode(Node* node) {
    if (node == notification_.get()) return;
    // This node is drawn apart from the scenes, so its enter and exit hooks are sent from here.
    // The old one gets no cleanup().
    if (RefPtr<Node> old = std::move(notification_); old && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    notification_ = node;
    if (node && !node->isRunning()) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

void Director::tearDown() {
    // Takes its own reference, so the node outlives its hooks even if they drop other references.
    auto takeDown = [](RefPtr<Node> n) {
        if (!n) return;
        if (n->isRunning()) {
            n->onExitTransitionDidStart();
            n->onExit();
        }
        n->cleanup();
    };
    takeDown(RefPtr<Node>(outgoing_.get()));
    outgoing_.reset();
    takeDown(RefPtr<Node>(running_.get()));
    running_.reset();
    takeDown(notification_);
    notification_.reset();
    fadeElapsed_ = 0;
}

// --- frame loop ----------------------------------------------------------------

void Director::setAnimationInterval(float seconds) {
    if (!(seconds > 0.0f)) {
        logMessage(LogLevel::Warning, "Director: frame interval %g is not positive; kept %g", double(seconds),
                   double(interval_));
        return;
    }
    interval_ = seconds;
}

void Director::mainLoopStep() {
    if (ended_) {
        // The first step after the end takes the scenes down; later ones find nothing left to do.
        if (running_ || outgoing_ || notification_) tearDown();
        return;
    }
    if (!animating_) return;
    const float dt = interval_;   // fixed step, whatever the wall clock did
    ++totalFrames_;
    gameTime_ += double(dt);

    // Posted functions run first, then actions, then scheduled callbacks. A scene replaced by any
    // of them has this step counted in its fade, which at 1/60 second lasts about 60 steps.
    scheduler_->runFunctionsPostedToMainThread();
    actionManager_->update(dt);
    scheduler_->update(dt);
    if (outgoing_) {
        fadeElapsed_ += double(dt);
        if (timeReached(fadeElapsed_, kFadeSeconds)) finishTransition();
    }
}

void Director::drawScene(Renderer& renderer) {
    RenderDevice* device = renderer.getDevice();
    if (device) device->beginFrame({0, 0, 0, 255});
    renderer.resetStats();
    renderer.setViewTransform(getWorldToPixelTransform());
    const DrawState root;

    // The old scene is drawn up to the half-way point, where the cover is fully black, so the swap
    // is not seen.
    const bool firstHalf = outgoing_ && !timeReached(fadeElapsed_, kFadeSeconds / 2);
    if (Scene* shown = firstHalf ? outgoing_.get() : running_.get()) shown->visit(renderer, root);

    if (outgoing_) {
        // Black rises over the old scene, then lifts off the new one.
        double half = kFadeSeconds / 2;
        // At 0.25 seconds a is 0.5 and alpha 128; alpha peaks at 255 at 0.5 and is back to 128 at
        // 0.75.
        double a = firstHalf ? fadeElapsed_ / half : (kFadeSeconds - fadeElapsed_) / half;
        auto alpha = uint8_t(std::lround(std::clamp(a, 0.0, 1.0) * 255.0));
        Vec2f o = getVisibleOrigin();
        SizeF s = getVisibleSize();
        std::vector<Vec2f> cover = {{o.x - 1, o.y - 1}, {o.x + s.width + 1, o.y - 1},
                                    {o.x + s.width + 1, o.y + s.height + 1}, {o.x - 1, o.y + s.height + 1}};
        renderer.drawPolygon(cover, {0, 0, 0, alpha});
    }

    // Drawn after the cover, so a fade does not darken it; the bars come last and hide whatever
    // reaches outside the visible area.
    if (notification_) notification_->visit(renderer, root);
    drawBars(renderer);
    if (device) device->endFrame();
}

// --- view ------------------------------------------------------------------

// Black over whatever lies outside the visible area, where the frame is wider
// or taller than the game allows.
void Director::drawBars(Renderer& renderer) {
    const RectF v = getViewport();
    if (v.size.width >= frameSize_.width && v.size.height >= frameSize_.height) return;
    const Vec2f o = getVisibleOrigin();
    const SizeF s = getVisibleSize();
    const float far = 4.0f * (s.width + s.height);   // past any frame edge
    const Color4B black{0, 0, 0, 255};
    const float x0 = o.x, y0 = o.y, x1 = o.x + s.width, y1 = o.y + s.height;
    // The left and right bars run the full height, corners included, so the other two only span
    // the visible width.
    renderer.drawPolygon({{x0 - far, y0 - far}, {x0, y0 - far}, {x0, y1 + far}, {x0 - far, y1 + far}}, black);
    renderer.drawPolygon({{x1, y0 - far}, {x1 + far, y0 - far}, {x1 + far, y1 + far}, {x1, y1 + far}}, black);
    renderer.drawPolygon({{x0, y0 - far}, {x1, y0 - far}, {x1, y0}, {x0, y0}}, black);
    renderer.drawPolygon({{x0, y1}, {x1, y1}, {x1, y1 + far}, {x0, y1 + far}}, black);
}

void Director::relayoutForVisibleArea() {
    for (Node* root : {static_cast<Node*>(outgoing_.get()), static_cast<Node*>(running_.get()), notification_.get()})
        if (root) root->visibleAreaChanged();
}

void Director::setFrameSize(SizeF pixels) {
    if (!(pixels.width > 0 && pixels.height > 0)) {
        logMessage(LogLevel::Warning, "Director: frame size %gx%g is not valid", double(pixels.width),
                   double(pixels.height));
        return;
    }
    // Only stores the size; nodes are told through relayoutForVisibleArea(), a separate call.
    frameSize_ = pixels;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    (void)policy;   // only the no-border policy exists
    if (!(width > 0 && height > 0)) {
        logMessage(LogLevel::Warning, "Director: design resolution %gx%g is not valid", double(width), double(height));
        return;
    }
    designSize_ = {width, height};
    hasDesign_ = true;
}

SizeF Director::getDesignResolutionSize() const { return hasDesign_ ? designSize_ : frameSize_; }

SizeF Director::getWinSize() const { return getDesignResolutionSize(); }

void Director::setFrameAspectLimits(float minAspect, float maxAspect) {
    minAspect_ = minAspect;
    maxAspect_ = maxAspect;
}

RectF Director::getViewport() const {
    float w = frameSize_.width, h = frameSize_.height;
    // A limit of zero is off. A 2000 x 1000 frame with a maximum of 1.5 gives a 1500 x 1000
    // viewport at x 250; floor keeps the origin on whole pixels.
    if (minAspect_ > 0 && w < h * minAspect_) h = w / minAspect_;
    if (maxAspect_ > 0 && w > h * maxAspect_) w = h * maxAspect_;
    return {std::floor((frameSize_.width - w) * 0.5f), std::floor((frameSize_.height - h) * 0.5f), w, h};
}

float Director::getViewScale() const {
    if (!hasDesign_) return 1.0f;
    const RectF v = getViewport();
    // The larger ratio fills the viewport and crops the other axis. A 400 x 300 design in a 1600 x
    // 900 viewport scales by 4, shows 400 x 225 and starts at y 37.5.
    return std::max(v.size.width / designSize_.width, v.size.height / designSize_.height);
}

SizeF Director::getVisibleSize() const {
    float s = getViewScale();
    const RectF v = getViewport();
    return {v.size.width / s, v.size.height / s};
}

Vec2f Director::getVisibleOrigin() const {
    if (!hasDesign_) return {};
    SizeF v = getVisibleSize();
    return {(designSize_.width - v.width) * 0.5f, (designSize_.height - v.height) * 0.5f};
}

AffineTransform Director::getWorldToPixelTransform() const {
    float s = getViewScale();
    Vec2f o = getVisibleOrigin();
    AffineTransform t;
    t.a = s;
    t.d = -s;   // pixels grow downward
    const RectF v = getViewport();
    t.tx = v.origin.x - o.x * s;
    // Puts the bottom of the visible area on the bottom edge of the viewport: for a scale of 4, a
    // height of 900 and an origin y of 37.5, ty is 1050 and y 37.5 lands on pixel 900.
    t.ty = v.origin.y + v.size.height + o.y * s;
    return t;
}

Vec2f Director::convertPixelToWorld(Vec2f pixel) const { return getWorldToPixelTransform().inverse().apply(pixel); }

// --- tests -----------------------------------------------------------------

void Director::resetForTests() {
    // Comes first, so that whatever the exit hooks schedule or post is cleared below. The instance
    // outlives each test, so a new field needs its reset here.
    tearDown();
    scheduler_->unscheduleAll();
    scheduler_->clearFunctionsPostedToMainThread();
    actionManager_->removeAllActions();
    dispatcher_->removeAllEventListeners();
    dispatcher_->setInputEnabled(true);
    dispatcher_->setLastInputKind(EventDispatcher::InputKind::None);
    interval_ = 1.0f / 60.0f;
    frameSize_ = {1136, 640};
    minAspect_ = maxAspect_ = 0;
    designSize_ = {};
    hasDesign_ = false;
    animating_ = true;
    ended_ = false;
    totalFrames_ = 0;
    gameTime_ = 0;
}

}  // namespace engine
