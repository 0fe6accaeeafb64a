// What the platform tells the game about the application's life. The game's
// application object implements it; the platform's runner calls it.
#pragma once

namespace engine {

// Bits per component the game asks of the drawing surface.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Asked before the view exists.
    virtual ContextAttributes contextAttributes() const { return {}; }
    // Once, when the view and the director are ready; false ends the run.
    virtual bool didFinishLaunching() = 0;
    // The application lost the foreground (window minimised or unfocused).
    virtual void didEnterBackground() = 0;
    // The application is coming back to the foreground.
    virtual void willEnterForeground() = 0;
    // The window changed size (or went to or from full screen) after launch;
    // the director already has the new frame size.
    virtual void didChangeFrameSize() {}
};

}  // namespace engine
