/*
 * Builds the title screen: a demo level at the back, a dimming layer over it and the menu on top.
 * The menu layer loads its layout, looks up the buttons by name, shows the stored sound and music
 * settings and then wires the buttons. The settings live in DataStub; the layer keeps no copy and
 * reads them again after each change. Start leads to the level selection, the back key to a
 * question before quitting.
 */
#include "app/BeginScene.h"

#include <string>

#include "app/LevelSelectScene.h"
#include "app/SettingsLayer.h"
#include "data/DataStub.h"
#include "data/ScreenFlow.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutChild.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "play/GameScene.h"
#include "play/TipLayer.h"

using namespace engine;

namespace {

const char* const kLayoutFile = "node/BeginNode.csb";
const char* const kTitleMusic = "music_1";

Node* part(Node* parent, const char* name) { return layoutChild(parent, kLayoutFile, name); }

}  // namespace

// The order of adding is the drawing order, back to front. Each layer is added only if it could be
// made; nullptr comes back only when the scene itself fails.
RefPtr<Scene> BeginScene::createScene() {
    RefPtr<Scene> scene = Scene::create();
    if (!scene) return nullptr;
    if (RefPtr<GameScene> demo = GameScene::create(0)) scene->addChild(demo.get());
    if (RefPtr<LayerColor> dim = LayerColor::create(Color4B{25, 25, 25, 100})) scene->addChild(dim.get());
    if (RefPtr<BeginScene> layer = create()) scene->addChild(layer.get());
    return scene;
}

RefPtr<BeginScene> BeginScene::create() {
    RefPtr<BeginScene> layer(new BeginScene());
    return layer->init() ? layer : nullptr;
}

// The parts must be looked up before wireButtons() and addFocus(), which use the stored pointers.
// Only a missing layout makes the set-up fail here; a missing start button or disabled picture is
// passed over.
bool BeginScene::init() {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    RefPtr<Node> root = data->cssCreateNode(kLayoutFile);
    if (!root) return false;   // the loader said why
    root->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    addChild(root.get());

    startBtn = part(root.get(), "startBtn");
    if (startBtn) data->expandActionForNode(startBtn, 1.0f);
    swallowTouches();

    Node* audioNode = part(root.get(), "audioNode");
    soundBtn = part(audioNode, "soundBtn");
    musicBtn = part(audioNode, "musicBtn");
    musicDisableSp = part(audioNode, "musicDisableSp");
    soundDisableSp = part(audioNode, "soundDisableSp");
    initPlaySoundBtn();
    initPlayMusicBtn();

    wireButtons();
    addFocus();
    data->logScreen("BeginScene");
    return true;
}

void BeginScene::onEnter() {
    Layer::onEnter();
    DataStub::getInstance()->preloadSounds();   // once a run
}

// The demo level behind the title never sees a touch.
void BeginScene::swallowTouches() {
    RefPtr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch and swallowing keeps it from the listeners behind. The
    // buttons are drawn above this layer, so they still get their touches first.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, void*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), this);
}

// The back key leaves the application from the title only, once the player
// has said yes: on a desktop Escape is pressed by mistake too easily.
void BeginScene::addFocus() {
    ui::Button* settings = SettingsLayer::addOpener(this, Vec2f(0, 0), Vec2f(130, 60));
    if (auto ring = ui::FocusRing::attach(this, {startBtn, soundBtn, musicBtn, settings})) ring->setBack([this] { askToQuit(); });
}

void BeginScene::askToQuit() {
    RefPtr<TipLayer> tip = TipLayer::make(
        "Quit Brolt?", [] { Director::getInstance()->end(); }, [] {}, true, false, "Yes", "No", false, false);
    if (tip) addChild(tip.get());
}

void BeginScene::wireButtons() {
    DataStub* data = DataStub::getInstance();
    // Captures nothing of this layer, which is being replaced while the handler runs.
    data->addBtnEvent(startBtn, [] {
        DataStub* d = DataStub::getInstance();
        d->removeAllBgCache();
        screenflow::replaceWith(LevelSelectScene::createScene(), "LevelSelectScene");
        d->updateSdk();
    });
    // Flips the stored setting, then redraws from it, so the picture follows what DataStub holds.
    data->addBtnEvent(soundBtn, [this] {
        DataStub* d = DataStub::getInstance();
        d->initPlaySound();
        d->setPlaySound(!d->playSoundOn);
        initPlaySoundBtn();
    });
    data->addBtnEvent(musicBtn, [this] {
        DataStub* d = DataStub::getInstance();
        d->initPlayMusic();
        d->setPlayMusic(!d->playMusicOn);
        initPlayMusicBtn();
    });
}

void BeginScene::initPlaySoundBtn() {
    DataStub* data = DataStub::getInstance();
    data->initPlaySound();
    if (soundDisableSp) soundDisableSp->setVisible(!data->playSoundOn);
}

// Unlike its sound counterpart, this also acts on the setting: it stops the music when off and
// otherwise makes sure the title track is the current one. It runs at set-up as well as after each
// press.
void BeginScene::initPlayMusicBtn() {
    DataStub* data = DataStub::getInstance();
    data->initPlayMusic();
    if (musicDisableSp) musicDisableSp->setVisible(!data->playMusicOn);
    if (!data->playMusicOn) {
        data->musicStop();
        return;
    }
    // Coming back to the title keeps its track going.
    if (data->currentMusicName != kTitleMusic) data->playMusic(kTitleMusic);
}
