// Runs the scenes: the fixed-step main loop, scene replacement with a fade
// through black, the notification node, and the mapping from the design
// resolution to the screen.
#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;

// NoBorder: the design area is scaled uniformly by the larger axis factor so it
// covers the whole screen; what falls outside is cropped.
enum class ResolutionPolicy { NoBorder };

class Director {
public:
    static Director* getInstance();

    // Starts the first scene: onEnter, then onEnterTransitionDidFinish.
    void runWithScene(Scene* scene);
    // A 1-second fade through black. At once: the old scene hears
    // onExitTransitionDidStart, the new one onEnter, and input is held. At 0.5 s
    // the new scene is drawn instead of the old. At 1 s: the old scene hears
    // onExit and is cleaned up, the new one hears onEnterTransitionDidFinish.
    // Replacing during a fade finishes that fade first.
    void replaceScene(Scene* scene);
    // The scene being run; during a fade, the incoming one.
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const { return outgoing_ != nullptr; }
    // Whether node belongs to the scene being run: false for a node of a
    // scene that is fading out, or of none. Steps that were pending for a
    // scene ask this before they put anything on screen.
    bool isShowing(const Node* node) const;
    // The scene fading out, null when no fade runs.
    Scene* getOutgoingScene() const { return outgoing_.get(); }

    // Drawn above every scene and stepped every frame; survives replacement.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notification_.get(); }

    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return interval_; }

    // Pixel size of the screen or offscreen frame.
    void setFrameSize(SizeF pixels);
    SizeF getFrameSize() const { return frameSize_; }
    // Frames shaped beyond these width:height ratios show the game in the
    // middle with black bars (letterbox or pillarbox) instead of stretching
    // the visible area; 0: no limit on that side.
    void setFrameAspectLimits(float minAspect, float maxAspect);
    // The part of the frame the game is drawn into, in pixels (origin top-left).
    RectF getViewport() const;
    // Moves the nodes placed from the visible area (Node::pinToVisibleArea)
    // and tells every node that the visible area changed. Call after the
    // frame or the design resolution changed while scenes run.
    void relayoutForVisibleArea();
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    SizeF getDesignResolutionSize() const;
    // Design size (the frame size while no design resolution is set).
    SizeF getWinSize() const;
    SizeF getVisibleSize() const;
    Vec2f getVisibleOrigin() const;
    // Pixels per design unit.
    float getViewScale() const;
    // World (design, y up) -> pixels (origin top-left, y down).
    AffineTransform getWorldToPixelTransform() const;
    Vec2f convertPixelToWorld(Vec2f pixel) const;

    // While stopped, mainLoopStep does nothing (the application is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Asks the application to end; the next step takes the scenes down.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // One fixed step of exactly the frame interval: posted work, actions,
    // updates and timers, then the fade.
    void mainLoopStep();
    // One whole frame on the renderer's device: clear, scene, fade, notification node.
    void drawScene(Renderer& renderer);
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Seconds of game time: steps times the frame interval.
    double getGameTime() const { return gameTime_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return dispatcher_.get(); }

    // Back to the state at start-up: no scenes, nothing scheduled, no
    // listeners, frame 1136x640 without a design resolution, 60 Hz, running.
    void resetForTests();

private:
    Director();
    void finishTransition();
    void tearDown();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> dispatcher_;

    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;          // set while a fade runs
    double fadeElapsed_ = 0;
    RefPtr<Node> notification_;

    float interval_ = 1.0f / 60.0f;
    void drawBars(Renderer& renderer);
    SizeF frameSize_{1136, 640};
    float minAspect_ = 0, maxAspect_ = 0;
    SizeF designSize_;
    bool hasDesign_ = false;

    bool animating_ = true;
    bool ended_ = false;
    uint64_t totalFrames_ = 0;
    double gameTime_ = 0;
};

}  // namespace engine
