/*
 * Builds the intro layer and chains it to the play scene through a one-shot timer. Both ways in
 * create the layer, give it the level number and a callback, and only then put it in a scene; init
 * has by then seen to the lives and found the label that showLevel fills. They differ in the
 * callback and in who replaces the running scene: createScene hands its scene to the caller,
 * retryScene does the replacing itself.
 */
#include "app/PreScene.h"

#include <algorithm>
#include <cstdio>

#include "app/LevelSelectScene.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/PatchToString.h"
#include "data/ScreenFlow.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutChild.h"
#include "engine/ui/Text.h"
#include "play/GameScene.h"

using namespace engine;

namespace {

const char* const kLayoutFile = "node/PreNode.csb";

ui::Text* textPart(Node* root, const char* name) { return layoutChildAs<ui::Text>(root, kLayoutFile, name); }

}  // namespace

RefPtr<PreScene> PreScene::create() {
    // A layer whose init fails is dropped here, so callers get a ready layer or null.
    RefPtr<PreScene> layer(new PreScene());
    return layer->init() ? layer : nullptr;
}

RefPtr<Scene> PreScene::createScene(int level) {
    DataStub::getInstance()->cacheBg(level);
    RefPtr<Scene> scene = Scene::create();
    if (!scene) return nullptr;
    if (RefPtr<LayerColor> backdrop = LayerColor::create(Color4B{25, 25, 25, 255})) scene->addChild(backdrop.get());
    RefPtr<PreScene> layer = create();
    if (!layer) return scene;
    layer->showLevel(level);
    // The level is captured by value, because the callback runs long after this function has
    // returned.
    layer->startCountdown([level] {
        if (screenflow::replaceWith(GameScene::createScene(level), "GameScene")) return;
        // The level could not be built (its file said why); the player is not
        // left on the intro for ever.
        screenflow::replaceWith(LevelSelectScene::createScene(), "LevelSelectScene");
    });
    scene->addChild(layer.get());
    return scene;
}

void PreScene::retryScene() {
    DataStub* data = DataStub::getInstance();
    data->initCurrentLevelNum();
    RefPtr<Scene> scene = Scene::create();
    RefPtr<PreScene> layer = create();
    if (!scene || !layer) return;
    layer->showLevel(data->currentLevelNum);
    layer->startCountdown([] { GameScene::retryScene(); });
    scene->addChild(layer.get());
    screenflow::replaceWith(scene, "PreScene");
}

bool PreScene::init() {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    // Without its layout the intro still leads on to the level.
    RefPtr<Node> root = data->cssCreateNode(kLayoutFile);
    if (root) {
        root->pinToVisibleArea(Vec2f(0.5f, 0.5f));
        addChild(root.get());
    }

    // A level never starts without lives.
    data->initBloodNum();
    const GameTuning& tuning = GameTuning::get();
    // One life or more is left alone. Otherwise the tuned start value is used, capped at the
    // maximum: a start of 8 with a maximum of 5 gives 5.
    if (data->bloodNum < 1) data->setBloodNum(std::clamp(tuning.startBloodNum, 0, tuning.maxBloodNum));

    data->musicStop();
    lifeTxt = textPart(root.get(), "lifeTxt");
    levelTxt = textPart(root.get(), "levelTxt");
    data->logScreen("PreScene");
    return true;
}

void PreScene::showLevel(int level) {
    levelNum = level;
    if (levelTxt) levelTxt->setString(patch::to_string(level));
}

// The scheduled lambda holds its own copy of the callback, so the caller's temporary may be gone
// when the time is up.
void PreScene::startCountdown(std::function<void()> then) {
    // Held back until the intro is on screen; it cannot be interrupted.
    scheduleOnce([then](float) { then(); }, kShowSeconds, "intro");
}
