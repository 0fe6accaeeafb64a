// The result screen laid over the frozen play scene: level complete (first
// time or again), failed, or time up. It shows the outcome and the gems found,
// reports it, and offers retry, the level selection and the next level. On a
// first completion beyond level 2 it asks once per installation for a rating;
// otherwise it asks the ads kit for a full-screen ad.
#pragma once

#include <array>
#include <string>

#include "data/StageType.h"
#include "data/TraceNamed.h"
#include "data/TransLayer.h"

namespace engine {
class Armature;
class Node;
class Scene;
class Sprite;
namespace ui {
class Button;
class Text;
}
}  // namespace engine

class StageScene : public TransLayer, public TraceNamed {
public:
    static engine::RefPtr<StageScene> create();
    // How result screens are shown: create() then setStageType(type).
    static engine::RefPtr<StageScene> createLayer(StageType type);
    // A scene of its own: an opaque dark backdrop and the result layer.
    static engine::RefPtr<engine::Scene> createScene(StageType type);

    // nullptr-making failures: the veil or "node/StageNode.csb" cannot be made.
    bool init() override;
    void onEnter() override;
    const char* traceName() const override { return "StageScene"; }
    bool isTraceOverlay() const override { return true; }

    // Configures the screen for the outcome; called once, right after creation.
    void setStageType(StageType type);
    // The analytics event "Level" with key = outcome, value = current level.
    void logLevelEvent(std::string outcome);

    // --- fields, in declaration order (the scene graph owns the nodes) ------
    StageType stageType = kStageFailed;
    engine::ui::Button* retryBtn = nullptr;
    engine::ui::Button* levelsBtn = nullptr;
    engine::ui::Button* nextBtn = nullptr;
    std::array<engine::Sprite*, 3> gemSps{};
    engine::Node* gemNode = nullptr;
    engine::Armature* deadHero = nullptr;
    engine::ui::Text* captionTxt = nullptr;   // the outcome in words, on the ribbon
    std::array<engine::Sprite*, 3> starSps{};   // "star1Sp".."star3Sp" of "starNode": lit stars

    // The caption of an outcome, and the stars it earns: none unless the
    // level was won, then one per gem found and at least one, so that three
    // stars mean all three gems.
    static const char* captionOf(StageType type);
    static int starsEarned(StageType type, const std::array<bool, 3>& gemsFound);

private:
    void addDeadHero();
    void wireButtons();
    void showGems();
    void showDeadHero();
    void showOutcome(StageType type);
    // The one-time rating request; its confirm opens the store page.
    void showReviewTip();
};
