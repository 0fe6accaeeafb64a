// The revive offer after the hero's death: a countdown from 9, a close
// button, and (when a reward video is ready) the button that plays it. Close
// and the end of the countdown turn it into the failed result screen.
#pragma once

#include "data/TraceNamed.h"
#include "data/TransLayer.h"

namespace engine {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class ReviveLayer : public TransLayer, public TraceNamed {
public:
    // seconds is the countdown's start, set before the layer is initialised.
    // nullptr when the veil or the layout cannot be made.
    static engine::RefPtr<ReviveLayer> create(int seconds);
    bool init() override;
    const char* traceName() const override { return "ReviveLayer"; }
    bool isTraceOverlay() const override { return true; }

    // The countdown tick, once a second.
    void updateTime(float dt);

    // --- fields, in declaration order (the scene graph owns the widgets) ----
    engine::ui::Text* timeTxt = nullptr;
    engine::ui::Text* gemNumTxt = nullptr;
    engine::ui::Text* gemMiddleNumTxt = nullptr;
    engine::ui::Button* videoBtn = nullptr;
    engine::ui::Button* videoMiddleBtn = nullptr;
    engine::ui::Button* gemBtn = nullptr;
    engine::ui::Button* gemMiddleBtn = nullptr;
    int countdown = 0;

private:
    // Gives way to the failed result screen.
    void turnIntoFailed();
};
