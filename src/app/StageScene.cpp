/*
 * Builds the result layer in two steps: init loads the layout and finds its nodes, then
 * setStageType wires the buttons, shows the outcome and reports it. The type must be set before
 * the layer enters a running scene, because onEnter reads stageType to choose between the rating
 * request and an ad. The level number and the gems found come from DataStub; together with the
 * type they decide the stars, the gems and whether the next level is offered. The frozen hero
 * appears only after a loss.
 */
#include "app/StageScene.h"

#include <algorithm>

#include "app/LevelSelectScene.h"
#include "app/PreScene.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/PatchToString.h"
#include "data/ScreenFlow.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "engine/armature/Armature.h"
#include "engine/layout/LayoutChild.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Text.h"
#include "play/TipLayer.h"
#include "services/UrlOpener.h"

using namespace engine;

namespace {

const char* const kLayoutFile = "node/StageNode.csb";
const float kHeroScale = 1.5f;
// By StageType: first completed, completed, time up, failed.
const char* const kCaptions[] = {"New level unlocked!", "Level complete", "Time up", "Failed"};

template <class T>
T* part(Node* root, const std::string& name) {
    return layoutChildAs<T>(root, kLayoutFile, name);
}

}  // namespace

RefPtr<StageScene> StageScene::create() {
    RefPtr<StageScene> layer = makeRef<StageScene>();
    return layer->init() ? layer : nullptr;
}

RefPtr<StageScene> StageScene::createLayer(StageType type) {
    RefPtr<StageScene> layer = create();
    if (layer) layer->setStageType(type);
    return layer;
}

RefPtr<Scene> StageScene::createScene(StageType type) {
    RefPtr<Scene> scene = Scene::create();
    if (!scene) return nullptr;
    if (auto backdrop = LayerColor::create(Color4B{25, 25, 25, 255})) scene->addChild(backdrop.get());
    if (RefPtr<StageScene> layer = createLayer(type)) scene->addChild(layer.get());
    return scene;
}

bool StageScene::init() {
    if (!TransLayer::init()) return false;
    DataStub* data = DataStub::getInstance();
    addDeadHero();

    RefPtr<Node> node = data->cssCreateNode(kLayoutFile);
    // The layout is indispensable; a missing hero, timeline, caption, gem or star is passed over.
    if (!node) return false;
    gemNode = part<Node>(node.get(), "gemNode");
    // Hidden until showGems, which runs only for a completed level.
    if (gemNode) gemNode->setVisible(false);
    if (RefPtr<ActionTimeline> timeline = LayoutLoader::createTimeline(kLayoutFile)) {
        node->runAction(timeline.get());
        timeline->gotoFrameAndPlay(0, false);
    }
    // The layout counts from 1, so gemSps[0] is "gem1Sp"; the stars below follow the same pattern.
    for (int i = 0; i < 3; ++i) gemSps[size_t(i)] = part<Sprite>(gemNode, "gem" + patch::to_string(i + 1) + "Sp");
    captionTxt = part<ui::Text>(node.get(), "captionTxt");
    Node* starNode = part<Node>(node.get(), "starNode");
    for (int i = 0; i < 3; ++i) starSps[size_t(i)] = part<Sprite>(starNode, "star" + patch::to_string(i + 1) + "Sp");
    retryBtn = part<ui::Button>(node.get(), "retryBtn");
    levelsBtn = part<ui::Button>(node.get(), "levelsBtn");
    nextBtn = part<ui::Button>(node.get(), "nextBtn");
    node->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    addChild(node.get());

    data->musicStop();
    return true;
}

void StageScene::addDeadHero() {
    RefPtr<Armature> hero = Armature::create("hero");
    if (!hero) return;   // the screen works without the picture; the armature logged why
    hero->getAnimation()->play("dead", 0, 0);
    hero->getAnimation()->pause();   // frozen on the first frame of its death
    hero->setScale(kHeroScale);
    hero->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    // Stays hidden unless showDeadHero is called, so a win never shows it.
    hero->setVisible(false);
    addChild(hero.get());
    deadHero = hero.get();
}

void StageScene::setStageType(StageType type) {
    stageType = type;
    wireButtons();
    // Shrunk to almost nothing so that the entrance in showDeadHero has a size to grow from. This
    // has to come before the switch, which starts that entrance.
    if (deadHero) deadHero->setScale(0.01f);

    DataStub* data = DataStub::getInstance();
    showOutcome(type);
    switch (type) {
        case kStageFirstCompleted:
        case kStageCompleted:
            showGems();
            data->playSound("Level Complete");
            logLevelEvent(type == kStageFirstCompleted ? "First Completed" : "Completed");
            // After the last level there is no next one to open.
            data->initCurrentLevelNum();
            // Has to happen before the focus ring is set up below, where isEnabled decides which
            // button starts with the focus.
            if (nextBtn && data->currentLevelNum >= GameTuning::get().lastLevelNum) nextBtn->setEnabled(false);
            break;
        case kStageTimeUp:
        case kStageFailed:
            showDeadHero();
            if (nextBtn) nextBtn->setEnabled(false);
            logLevelEvent(type == kStageFailed ? "Failed" : "Time Up");
            break;
    }
    data->logScreen("StageScene-" + patch::to_string(int(type)));
    // Keys start on the way on: the next level after a win, else a retry.
    if (auto ring = ui::FocusRing::attach(this, {retryBtn, levelsBtn, nextBtn})) {
        // After winning the last level the next button is disabled too, so the focus falls to
        // retry as it does after a loss.
        ring->setFocus(nextBtn && nextBtn->isEnabled() ? nextBtn : retryBtn);
        ring->setBackButton(levelsBtn);
    }
}

// The handlers capture nothing and fetch DataStub when pressed, so none of them depends on this
// layer while its scene is being replaced.
void StageScene::wireButtons() {
    DataStub* data = DataStub::getInstance();
    data->addBtnEvent(retryBtn, [] { PreScene::retryScene(); });
    data->addBtnEvent(levelsBtn, [] {
        DataStub::getInstance()->removeAllBgCache();
        screenflow::replaceWith(LevelSelectScene::createScene(), "LevelSelectScene");
    });
    data->addBtnEvent(nextBtn, [] {
        DataStub* d = DataStub::getInstance();
        d->initCurrentLevelNum();
        // After level 4 this opens the intro of level 5. setStageType disables the button from
        // lastLevelNum on, so there is no bound to test here.
        screenflow::replaceWith(PreScene::createScene(d->currentLevelNum + 1), "PreScene");
    });
}

void StageScene::showGems() {
    if (gemNode) gemNode->setVisible(true);
    const auto& found = DataStub::getInstance()->levelGemFound;
    // Each gem keeps its own place: found {true, false, true} shows the first and third. The stars
    // differ: the same result lights the first two.
    for (size_t i = 0; i < gemSps.size(); ++i)
        if (gemSps[i]) gemSps[i]->setVisible(found[i]);
}

// The bound 4 is the length of kCaptions; a value outside it gives an empty caption instead of a
// read past the table.
const char* StageScene::captionOf(StageType type) {
    const int i = int(type);
    return i >= 0 && i < 4 ? kCaptions[i] : "";
}

// A win with no gems gives 1 and one with {true, false, true} gives 2, while a loss gives 0 even
// when gems were found.
int StageScene::starsEarned(StageType type, const std::array<bool, 3>& gemsFound) {
    if (type != kStageFirstCompleted && type != kStageCompleted) return 0;
    int stars = 0;
    for (bool found : gemsFound) stars += found ? 1 : 0;
    return std::max(stars, 1);
}

void StageScene::showOutcome(StageType type) {
    if (captionTxt) captionTxt->setString(captionOf(type));
    const int lit = starsEarned(type, DataStub::getInstance()->levelGemFound);
    for (int i = 0; i < 3; ++i)
        if (starSps[size_t(i)]) starSps[size_t(i)]->setVisible(i < lit);
}

void StageScene::showDeadHero() {
    if (!deadHero) return;
    deadHero->setVisible(true);
    // Grows from the 0.01 left by setStageType to full size in 0.4 seconds, with the bounce at the
    // end.
    auto entrance = EaseBounceOut::create(ScaleTo::create(0.4f, kHeroScale).get());
    deadHero->runAction(entrance.get());
}

void StageScene::logLevelEvent(std::string outcome) {
    DataStub* data = DataStub::getInstance();
    data->initCurrentLevelNum();
    data->logEvent("Level", outcome, patch::to_string(data->currentLevelNum), 1);
}

void StageScene::onEnter() {
    TransLayer::onEnter();
    DataStub* data = DataStub::getInstance();
    data->initCurrentLevelNum();
    data->initReviewTipShowed();
    // Completing level 3 for the first time can bring the request; level 2, a repeated win or a
    // loss goes to the ad.
    if (data->currentLevelNum > 2 && stageType == kStageFirstCompleted && !data->reviewTipShowed)
        showReviewTip();
    else
        data->showFullscreenAds();
}

void StageScene::showReviewTip() {
    DataStub* data = DataStub::getInstance();
    // Recorded before the tip is even made, so the request counts as shown whatever the player
    // answers.
    data->setReviewTipShowed(true);
    data->logEvent("ReviewTip", "show", "", 1);
    const std::string storeUrl = "market://details?id=" + data->getPkgId();
    // The address is copied into the handler, since the tip is answered after this function has
    // returned.
    auto onRate = [storeUrl] {
        DataStub* d = DataStub::getInstance();
        d->logEvent("RateTip", "rate", storeUrl, 1);
        UrlOpener::open(storeUrl);
        d->addBloodWithEffect(3);
    };
    auto onClose = [] { DataStub::getInstance()->logEvent("RateTip", "close", "", 1); };
    if (RefPtr<TipLayer> tip = TipLayer::make("", onRate, onClose, false, false, "Rate", "", true, true))
        addChild(tip.get());
}
