// The level selection: the 70 levels as seven pages of ten over the dimmed
// demo level. Levels up to the highest reached one open their intro; the
// others are locked. Each level shows which of its three gems were ever found.
// Unlock state and gem marks are read once, when the screen is built.
#pragma once

#include <vector>

#include "data/TraceNamed.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

namespace engine {
class Scene;
namespace ui {
class Button;
class FocusRing;
class PageView;
}  // namespace ui
}  // namespace engine

class LevelSelectScene : public engine::Layer, public TraceNamed {
public:
    static constexpr int kPageCount = 7;
    static constexpr int kLevelsPerPage = 10;

    // The demo level, a dimming layer and the selection, bottom to top.
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<LevelSelectScene> create();

    bool init() override;
    void onVisibleAreaChanged() override;
    const char* traceName() const override { return "LevelSelectScene"; }

    // Back to the title, with the button sound.
    void goBack();

    // The page shown first for a highest reached level.
    static int firstPageFor(int reachLevel);

    engine::ui::PageView* pageView = nullptr;   // a child

    // --- what tests and the trace read ------------------------------------
    engine::ui::Button* getReturnButton() const { return returnBtn_; }
    engine::ui::Button* getPreviousArrow() const { return previousArrow_; }
    engine::ui::Button* getNextArrow() const { return nextArrow_; }
    engine::ui::FocusRing* getFocusRing() const { return focus_; }
    // The button of level 1..70; null when its layout could not be loaded.
    engine::ui::Button* getLevelButton(int level) const;

protected:
    LevelSelectScene() = default;

private:
    void addPages(int reachLevel);
    void addReturnButton();
    void addArrows();
    void addFocus(int reachLevel);
    void turnBy(int step);
    // Keys turned the page: the focus goes to the same row of the new page,
    // on the side it came in from.
    void turnFocusBy(int step);
    // What takes the focus when a page comes in (row 0 top, 1 bottom).
    engine::Node* focusTargetOn(int page, int row, int step) const;
    void turnByArrow(int step);
    // Both arrows enabled, except the one that would leave the pages.
    void updateArrows(int page);
    // Draws the pages' tiles small enough to keep clear of the arrows.
    void fitGridsBetweenArrows();

    engine::ui::Button* returnBtn_ = nullptr;   // children
    engine::ui::Button* previousArrow_ = nullptr;
    engine::ui::Button* nextArrow_ = nullptr;
    engine::ui::FocusRing* focus_ = nullptr;
    std::vector<engine::ui::Button*> levelBtns_;   // index level - 1
    int pageTarget_ = 0;   // the page the last turn went to
    std::vector<engine::Node*> grids_;   // each page's tiles, children of the pages
};
