// The one object through which the platform starts the game and reports its
// life: launch, background, foreground, end.
#pragma once

#include <functional>
#include <string>

#include "engine/ApplicationDelegate.h"
#include "engine/Ref.h"
#include "engine/Math.h"

namespace engine { class Scene; }

class GameApplication : public engine::ApplicationDelegate {
public:
    // Makes the first scene; given by the command line's start choice.
    using FirstSceneFactory = std::function<engine::RefPtr<engine::Scene>()>;

    // resourceRoot: the folder of the shipped content ("" keeps the engine's
    // resource root); relative search paths, "res" among them, are found in it.
    GameApplication(std::string resourceRoot, FirstSceneFactory firstScene);
    ~GameApplication() override;

    engine::ContextAttributes contextAttributes() const override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    // The visible area follows the window: new design height, then every
    // screen moves what it placed from the visible area.
    void didChangeFrameSize() override;

    // Height added to the 640 of the design for screens taller than 3:2.
    static int extraHeightFor(float frameWidth, float frameHeight);
    // The frame shapes the game fills; beyond them it shows black bars.
    static constexpr float kMinFrameAspect = 4.0f / 3.0f;
    static constexpr float kMaxFrameAspect = 16.0f / 9.0f;
    // The design resolution for the director's frame, as at launch.
    static void applyDesignResolution();

private:
    std::string resourceRoot_;
    FirstSceneFactory firstScene_;
};
