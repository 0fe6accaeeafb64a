/*
 * Shows the ending: an opaque backdrop with a layout layer on top. init() loads the layout, sets
 * the title's font, swaps the music for the fanfare and gives the button and the back key the same
 * way out, to the level selection.
 */
#include "app/ConScene.h"
#include "app/Constants.h"

#include <cstdio>

#include "app/LevelSelectScene.h"
#include "app/ScreenFlow.h"
#include "data/DataStub.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/VisibleRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/FocusRing.h"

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
    return layer->init() ? layer : nullptr;
}

bool ConScene::init() {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    RefPtr<Node> root = data->cssCreateNode(kLayoutFile);
    if (!root) return false;   // the loader said why
    root->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    addChild(root.get());
    // The cast gives null both for a missing child and for one that is not a text. Either way a
    // message is printed and the screen still opens.
    if (auto* title = dynamic_cast<ui::Text*>(root->getChildByName("titleTxt")))
        title->setFontName(kGameFontFile);
    else
        std::fprintf(stderr, "brolt: %s has no text \"titleTxt\"\n", kLayoutFile);

    // This comes after the layout has loaded, so a failed init() leaves the music as it was. The
    // music stops first and the fanfare plays alone.
    data->musicStop();
    data->playSound("Game Win");

    Node* levelsBtn = root->getChildByName("levelsBtn");
    if (!levelsBtn) std::fprintf(stderr, "brolt: %s has no child \"levelsBtn\"\n", kLayoutFile);
    data->addBtnEvent(levelsBtn, [] {
        DataStub::getInstance()->removeAllBgCache();
        screenflow::replaceWith(LevelSelectScene::createScene(), "LevelSelectScene");
    });
    // The back key acts as the levels button, so both ways run the callback above.
    if (auto ring = ui::FocusRing::attach(this, {levelsBtn})) ring->setBackButton(levelsBtn);
    data->logScreen("ConScene");
    return true;
}
