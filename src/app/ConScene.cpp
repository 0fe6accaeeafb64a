/*
 * Builds the ending screen from a layout file and leads back to the level selection. createScene
 * stacks the backdrop first and the layer from create above it; create hands out the layer when
 * its init succeeds. init loads the layout before it touches music or sound, so a layout that
 * fails to load leaves both alone.
 */
#include "app/ConScene.h"
#include "data/Constants.h"


#include "app/LevelSelectScene.h"
#include "data/DataStub.h"
#include "data/ScreenFlow.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutChild.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
const char* const kLayoutFile = "node/ConNode.csb";
}  // namespace

RefPtr<Scene> ConScene::createScene() {
    RefPtr<Scene> scene = Scene::create();
    if (!scene) return nullptr;
    if (RefPtr<LayerColor> backdrop = LayerColor::create(Color4B{25, 25, 25, 255})) scene->addChild(backdrop.get());
    if (RefPtr<ConScene> layer = create()) scene->addChild(layer.get());
    return scene;
}

RefPtr<ConScene> ConScene::create() {
    RefPtr<ConScene> layer(new ConScene());
    // A failed init drops the last reference here and gives null; createScene then returns a scene
    // with just the backdrop.
    return layer->init() ? layer : nullptr;
}

bool ConScene::init() {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    RefPtr<Node> root = data->cssCreateNode(kLayoutFile);
    if (!root) return false;   // the loader said why
    root->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    addChild(root.get());
    if (auto* title = layoutChildAs<ui::Text>(root.get(), kLayoutFile, "titleTxt")) title->setFontName(kGameFontFile);

    data->musicStop();
    data->playSound("Game Win");

    Node* levelsBtn = layoutChild(root.get(), kLayoutFile, "levelsBtn");
    // The handler captures nothing and fetches the data object when tapped, so it does not depend
    // on this layer.
    data->addBtnEvent(levelsBtn, [] {
        DataStub::getInstance()->removeAllBgCache();
        screenflow::replaceWith(LevelSelectScene::createScene(), "LevelSelectScene");
    });
    if (auto ring = ui::FocusRing::attach(this, {levelsBtn})) ring->setBackButton(levelsBtn);
    data->logScreen("ConScene");
    return true;
}
