// The level intro: shows the number of the level about to start for two
// seconds, then opens its play scene. It is the only way into a level, for a
// chosen or next level (over an opaque backdrop) and for a retry (without).
// It makes sure a level never starts without lives, and stops the music.
#pragma once

#include <functional>

#include "data/TraceNamed.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
namespace ui {
class Text;
}
}  // namespace engine

class PreScene : public engine::Layer, public TraceNamed {
public:
    // How long the intro shows before the play scene is asked for.
    static constexpr float kShowSeconds = 2.0f;

    static engine::RefPtr<PreScene> create();
    // The intro of a chosen or next level; the caller runs it through a fade.
    static engine::RefPtr<engine::Scene> createScene(int level);
    // The intro of a retry of the current level; replaces the running scene
    // itself, and after it plays the level again keeping this run's gems.
    static void retryScene();

    bool init() override;
    const char* traceName() const override { return "PreScene"; }

    // --- fields, in declaration order -------------------------------------
    int levelNum = 0;
    engine::ui::Text* lifeTxt = nullptr;    // children of the layout, or null
    engine::ui::Text* levelTxt = nullptr;

protected:
    PreScene() = default;

private:
    void showLevel(int level);
    // After the intro's time, then runs.
    void startCountdown(std::function<void()> then);
};
