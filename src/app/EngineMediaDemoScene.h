// The engine's media together on one screen: a tile map over the real
// tileset, the hero's armature running back and forth, a label with an
// outline, a button (tap it and the hero jumps) and a rectangle clipped by a
// turning square. The last page of the engine demo; it fades back to the first.
// A part whose content files are missing is left out (the loader says which
// file), so the screen still comes up.
#pragma once

#include "engine/Scene.h"

class EngineMediaDemoScene : public engine::Scene {
public:
    // Names of the parts among the scene's children.
    static constexpr const char* kTileMapName = "tileMap";
    static constexpr const char* kHeroName = "hero";
    static constexpr const char* kTitleName = "title";
    static constexpr const char* kButtonName = "jumpButton";
    static constexpr const char* kClipName = "clip";
    // How long the page shows before it fades back to the demo's first page.
    static constexpr float kShowSeconds = 6.0f;

    static engine::RefPtr<EngineMediaDemoScene> create();
    bool init() override;

private:
    void addSky();
    void addTileMap();
    void addHero();
    void addTitle();
    void addButton();
    void addClippedRectangle();
    void addCaption(const char* text, engine::Vec2f position, float scale);
};
