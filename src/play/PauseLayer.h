// The pause overlay: resume, retry, back to the level selection, and the
// sound and music switches. The HUD opens it after pausing play.
#pragma once

#include "data/TraceNamed.h"
#include "data/TransLayer.h"

namespace engine {
class Node;
}

class PauseLayer : public TransLayer, public TraceNamed {
public:
    // nullptr when the veil or the layout cannot be made.
    static engine::RefPtr<PauseLayer> create();
    bool init() override;
    const char* traceName() const override { return "PauseLayer"; }
    bool isTraceOverlay() const override { return true; }

    // Each shows its switch's "off" marker exactly when the switch is off.
    void initPlaySoundBtn();
    // Switched off also stops the music; switched on starts nothing (the
    // level's track returns with the resume).
    void initPlayMusicBtn();

    engine::Node* musicDisableSp = nullptr;   // in the layout; the scene graph owns them
    engine::Node* soundDisableSp = nullptr;
};
