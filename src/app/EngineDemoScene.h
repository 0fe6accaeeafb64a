// A show of the engine until the game's own screens exist: colour layers,
// sprites from pictures made in code, nested transforms, actions, and a fade
// from one scene to the next; the last one shows the media (EngineMediaDemoScene).
#pragma once

#include <functional>

#include "engine/Scene.h"

class EngineDemoScene : public engine::Scene {
public:
    // Page 0 fades to page 1 after 1.5 s; page 1 to the media page after 3 s,
    // which fades back to page 0.
    static engine::RefPtr<EngineDemoScene> create(int page = 0);
    bool initWithPage(int page);
    int getPage() const { return page_; }

private:
    void buildFirstPage();
    void buildSecondPage();
    void fadeTo(int page, float delay);
    void fadeTo(std::function<engine::RefPtr<engine::Scene>()> next, float delay);

    int page_ = 0;
};
