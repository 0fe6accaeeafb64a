#include "app/LevelSelectScene.h"

#include <algorithm>

#include "app/BeginScene.h"
#include "app/LevelItem.h"
#include "app/PreScene.h"
#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/ScreenFlow.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/VisibleRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "play/GameScene.h"

using namespace engine;

namespace {

const Color3B kSelectedPageColour{255, 211, 68};
const char* const kArrowPicture = "button/levelleft.png";
const char* const kArrowPressedPicture = "button/levelleft_pressed.png";
const char* const kArrowDisabledPicture = "button/levelleft_disable.png";
const char* const kReturnPicture = "button/return.png";
const char* const kReturnPressedPicture = "button/return_pressed.png";
const float kEdgeMargin = 20.0f;
// At the least between an arrow and the tiles beside it.
const float kArrowClearance = 16.0f;
const Vec2f kReturnOffset{30.0f, -30.0f};

RefPtr<ui::Button> arrowButton() {
    RefPtr<ui::Button> arrow =
        ui::Button::create(kArrowPicture, kArrowPressedPicture, kArrowDisabledPicture, ui::TextureResType::Plist);
    if (arrow) arrow->setTouchEnabled(true);
    return arrow;
}

// Passed to the cells as their onChoose, which a locked cell does not call; it replaces this scene
// with the level's intro.
void chooseLevel(int level) {
    screenflow::replaceWith(PreScene::createScene(level), "PreScene");
}

}  // namespace

// Only a missing scene gives null. A demo, dimming layer or selection that fails to build is left
// out and the rest is still shown.
RefPtr<Scene> LevelSelectScene::createScene() {
    RefPtr<Scene> scene = Scene::create();
    if (!scene) return nullptr;
    if (RefPtr<GameScene> demo = GameScene::create(0)) scene->addChild(demo.get());
    if (RefPtr<LayerColor> dim = LayerColor::create(Color4B{25, 25, 25, 100})) scene->addChild(dim.get());
    if (RefPtr<LevelSelectScene> layer = create()) scene->addChild(layer.get());
    return scene;
}

RefPtr<LevelSelectScene> LevelSelectScene::create() {
    RefPtr<LevelSelectScene> layer(new LevelSelectScene());
    return layer->init() ? layer : nullptr;
}

// The subtraction keeps the last level of a page on that page: 10 gives 9 / 10 = 0, 11 gives 1,
// and 70 gives 6. A stored 71 would give 7 and is clamped to 6; a negative number ends at 0.
int LevelSelectScene::firstPageFor(int reachLevel) {
    // A store edited by hand may hold any number; the pages stay in range.
    return std::clamp((reachLevel - 1) / kLevelsPerPage, 0, kPageCount - 1);
}

bool LevelSelectScene::init() {
    if (!Layer::init()) return false;
    RefPtr<ui::PageView> view = ui::PageView::create();
    if (!view) return false;
    pageView = view.get();
    pageView->setSwallowTouches(false);
    pageView->setContentSize(kDesignSize);
    pageView->removeAllPages();
    pageView->setIndicatorEnabled(true);
    pageView->setIndicatorSelectedIndexColor(kSelectedPageColour);

    DataStub* data = DataStub::getInstance();
    data->initReachLevelNum();
    const int reach = data->reachLevelNum;
    const int firstPage = firstPageFor(reach);
    addPages(reach);

    pageView->setAnchorPoint(Vec2f(0, 0));
    pageView->setPosition(Vec2f((kDesignSize.width - pageView->getContentSize().width) / 2,
                                (kDesignSize.height - pageView->getContentSize().height) / 2));
    addChild(pageView);
    addReturnButton();
    pageView->setCurrentPageIndex(firstPage);

    addArrows();
    pageView->addEventListener([this](Ref*, ui::PageView::EventType type) {
        if (type == ui::PageView::EventType::TURNING) updateArrows(pageView->getCurrentPageIndex());
    });
    updateArrows(firstPage);
    fitGridsBetweenArrows();
    addFocus(reach);

    data->logScreen("LevelSelectScene");
    return true;
}

void LevelSelectScene::addPages(int reachLevel) {
    const float cellWidth = kDesignSize.width / 6;
    const float cellHeight = kDesignSize.height / 3;
    levelBtns_.assign(size_t(kPageCount * kLevelsPerPage), nullptr);
    grids_.clear();
    const Vec2f middle(kDesignSize.width / 2, kDesignSize.height / 2);
    for (int p = 0; p < kPageCount; ++p) {
        RefPtr<ui::Panel> page = ui::Panel::create();
        page->setContentSize(kDesignSize);
        // The tiles hang from the page's middle, so that the grid can be drawn
        // smaller round it.
        RefPtr<Node> grid = Node::create();
        grid->setPosition(middle);
        page->addChild(grid.get());
        grids_.push_back(grid.get());
        for (int c = 1; c <= 5; ++c) {
            for (int r = 1; r <= 2; ++r) {
                const int level = p * kLevelsPerPage + c + (r == 2 ? 5 : 0);
                LevelItem item = LevelItem::make(level, reachLevel, chooseLevel);
                if (!item.node) continue;
                levelBtns_[size_t(level - 1)] = item.levelBtn;
                item.node->setPosition(Vec2f(float(c) * cellWidth, kDesignSize.height - float(r) * cellHeight) - middle);
                grid->addChild(item.node.get());
            }
        }
        pageView->addPage(page.get());
    }
}

void LevelSelectScene::addReturnButton() {
    RefPtr<ui::Button> button = ui::Button::create(kReturnPicture, kReturnPressedPicture, kReturnPressedPicture,
                                                   ui::TextureResType::Plist);
    if (!button) return;
    button->setTouchEnabled(true);
    button->setAnchorPoint(Vec2f(0, 1));
    button->pinToVisibleArea(Vec2f(0, 1), kReturnOffset);
    button->setSwallowTouches(true);
    button->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED) goBack();
    });
    addChild(button.get());
    returnBtn_ = button.get();
}

void LevelSelectScene::addArrows() {
    RefPtr<ui::Button> previous = arrowButton();
    RefPtr<ui::Button> next = arrowButton();
    if (!previous || !next) return;
    previous->setAnchorPoint(Vec2f(0, 0.5f));
    previous->pinToVisibleArea(Vec2f(0, 0.5f), Vec2f(kEdgeMargin, 0));
    // The next arrow is the previous one mirrored.
    next->setScaleX(-1);
    next->setAnchorPoint(Vec2f(1, 0.5f));
    next->pinToVisibleArea(Vec2f(1, 0.5f), Vec2f(-(next->getContentSize().width + kEdgeMargin), 0));
    addChild(previous.get());
    addChild(next.get());
    previousArrow_ = previous.get();
    nextArrow_ = next.get();
    previousArrow_->setEnabled(false);

    previousArrow_->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED) turnByArrow(-1);
    });
    nextArrow_->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED) turnByArrow(1);
    });
}

// The page arrows hang from the visible area's side edges; where it is
// narrower than the design (4:3 and 5:4 windows) the grid of tiles is drawn
// smaller so that it stays clear of them.
void LevelSelectScene::fitGridsBetweenArrows() {
    const ui::Button* tile = getLevelButton(1);
    if (!tile || !previousArrow_) return;
    const float cellWidth = kDesignSize.width / 6;
    const float halfTile = tile->getContentSize().width / 2;
    const float span = 4 * cellWidth + 2 * halfTile;   // first tile's left edge to the fifth's right
    const float side = kEdgeMargin + previousArrow_->getContentSize().width + kArrowClearance;
    const float room = VisibleRect::getVisibleRect().size.width - 2 * side;
    const float scale = std::clamp(room / span, 0.1f, 1.0f);
    for (Node* grid : grids_) grid->setScale(scale);
}

void LevelSelectScene::onVisibleAreaChanged() { fitGridsBetweenArrows(); }

// Null for a level outside the list as well, so callers may pass a computed number without
// checking it first.
ui::Button* LevelSelectScene::getLevelButton(int level) const {
    return level >= 1 && level <= int(levelBtns_.size()) ? levelBtns_[size_t(level - 1)] : nullptr;
}

void LevelSelectScene::addFocus(int reachLevel) {
    // The return button is Escape: in the ring it would catch left at the row's start.
    std::vector<Node*> buttons(levelBtns_.begin(), levelBtns_.end());
    RefPtr<ui::FocusRing> ring = ui::FocusRing::attach(this, buttons);
    if (!ring) return;
    // The arrows stand aside (left and right at a row's end turn the page
    // already); a page of locked levels leaves them the focus.
    ring->addAside(previousArrow_);
    ring->addAside(nextArrow_);
    focus_ = ring.get();
    focus_->setFocus(getLevelButton(std::clamp(reachLevel, 1, kPageCount * kLevelsPerPage)));
    focus_->setBack([this] { goBack(); });
    focus_->setPage([this](int step) { turnFocusBy(step); });
}

void LevelSelectScene::turnFocusBy(int step) {
    const int page = pageView->getCurrentPageIndex();
    const int target = std::clamp(page + step, 0, kPageCount - 1);
    if (target == page) return;
    int row = 0;   // of the focused level: 0 top, 1 bottom
    for (int c = 6; c <= kLevelsPerPage; ++c)
        if (focus_->getFocus() == getLevelButton(page * kLevelsPerPage + c)) row = 1;
    turnBy(step);
    focus_->setFocus(focusTargetOn(target, row, step));
}

// The first open level of the row on the side the page came in from, else of
// the other row; a page of locked levels leaves the focus on the arrow back
// toward the open ones (they lie on the pages before).
Node* LevelSelectScene::focusTargetOn(int page, int row, int step) const {
    for (int r : {row, 1 - row}) {
        for (int k = 0; k < 5; ++k) {
            const int column = step > 0 ? 1 + k : 5 - k;
            ui::Button* b = getLevelButton(page * kLevelsPerPage + r * 5 + column);
            if (b && b->isEnabled()) return b;
        }
    }
    return previousArrow_;
}

// An arrow, tapped or pressed from the keys: the focus stays on it while it
// still leads somewhere.
void LevelSelectScene::turnByArrow(int step) {
    turnBy(step);
    if (!focus_) return;
    Node* focused = focus_->getFocus();
    auto* arrow = dynamic_cast<ui::Button*>(focused);
    if ((focused == previousArrow_ || focused == nextArrow_) && arrow && !arrow->isEnabled())
        focus_->setFocus(focusTargetOn(pageTarget_, 0, step));
}

void LevelSelectScene::turnBy(int step) {
    const int target = std::clamp(pageView->getCurrentPageIndex() + step, 0, kPageCount - 1);
    pageTarget_ = target;
    pageView->scrollToPage(target);
    // The arrows show the target's state at once, not when the scroll ends.
    updateArrows(target);
}

void LevelSelectScene::updateArrows(int page) {
    if (!previousArrow_ || !nextArrow_) return;
    previousArrow_->setEnabled(page != 0);
    nextArrow_->setEnabled(page != kPageCount - 1);
}

void LevelSelectScene::goBack() {
    DataStub::getInstance()->playSound("Button");
    screenflow::replaceWith(BeginScene::createScene(), "BeginScene");
}
