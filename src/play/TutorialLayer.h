// The first level's tutorial: on "MSG_SHOW_TUTORIAL" play pauses and the
// screen darkens except for a window that slides over the move buttons, then
// the jump button, then the fire button, each with a caption. A tap or a
// control key ("MSG_NEXT_TUTORIAL") moves on once the caption has settled; the
// end persists "tutorial_showed" and resumes play.
#pragma once

#include "data/TraceNamed.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class ClippingNode;
class DrawNode;
class EventListenerCustom;
class Label;
}  // namespace engine

class TutorialLayer : public engine::Layer, public TraceNamed {
public:
    // nullptr when the layer cannot be made; the level then starts without it.
    static engine::RefPtr<TutorialLayer> create();
    ~TutorialLayer() override;
    bool init() override;
    void onExit() override;
    const char* traceName() const override { return "TutorialLayer"; }
    bool isTraceOverlay() const override { return true; }

    void showTutorial1();
    void showTutorial2();
    void showTutorial3();
    void showNextTutorial();
    void showTutorialOver();
    // Shapes the window as a w x h box at position and slides it by slide.
    void drawStencil(int w, int h, engine::Vec2f position, engine::Vec2f slide);

    // --- fields, in declaration order (the scene graph owns the nodes) ------
    engine::EventListenerCustom* showListener = nullptr;
    engine::EventListenerCustom* nextListener = nullptr;
    engine::Label* caption = nullptr;
    bool step1Shown = false;
    bool step1Done = false;
    int margin = 80;
    engine::DrawNode* stencil = nullptr;      // owned by clipper once it exists
    engine::ClippingNode* clipper = nullptr;
    bool step2Shown = false;
    bool step2Done = false;
    bool step3Shown = false;
    bool step3Done = false;

private:
    // Steps 2 and 3: the window slides in from the right edge to cover from
    // margin (plus extra) left of the button to the edge; the caption changes.
    void showRightStep(engine::Vec2f buttonPos, int extraWidth, int textIndex, bool& shown, bool& done);
    void removeListeners();

    engine::RefPtr<engine::DrawNode> stencilHold_;   // keeps step 1's stencil until clipper takes it
};
