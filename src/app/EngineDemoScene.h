// A show of the engine until the game's own screens exist: colour layers,
// sprites from pictures made in code, nested transforms, actions, and a fade
// from one scene to the other and back.
#pragma once

#include "engine/Scene.h"

class EngineDemoScene : public engine::Scene {
public:
    // Page 0 fades to page 1 after 1.5 s; page 1 fades back after 3 s.
    static engine::RefPtr<EngineDemoScene> create(int page = 0);
    bool initWithPage(int page);
    int getPage() const { return page_; }

private:
    void buildFirstPage();
    void buildSecondPage();
    void fadeTo(int page, float delay);

    int page_ = 0;
};
