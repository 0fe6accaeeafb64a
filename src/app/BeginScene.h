// The title: its layout over the dimmed demo level, the breathing start
// button, the sound and music switches, and the back key, which asks before
// it leaves the application. The first entry of a run preloads every sound effect.
#pragma once

#include "data/TraceNamed.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class BeginScene : public engine::Layer, public TraceNamed {
public:
    // The demo level, a dimming layer and the title, bottom to top.
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<BeginScene> create();

    bool init() override;
    void onEnter() override;
    const char* traceName() const override { return "BeginScene"; }

    // Show the sound switch's "off" marker exactly when effects are off.
    void initPlaySoundBtn();
    // The same for music; on, it starts the title track unless that already
    // plays, off, it stops the music.
    void initPlayMusicBtn();
    // "Quit Brolt?" with yes and no; yes ends the application.
    void askToQuit();

    // Children of the layout, in its order; null when the layout lacks one.
    engine::Node* startBtn = nullptr;
    engine::Node* soundBtn = nullptr;
    engine::Node* musicBtn = nullptr;
    engine::Node* musicDisableSp = nullptr;
    engine::Node* soundDisableSp = nullptr;

protected:
    BeginScene() = default;

private:
    void swallowTouches();
    void addFocus();
    void wireButtons();
};
