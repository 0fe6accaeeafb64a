/*
 * Builds the pause overlay from its layout and wires its buttons to DataStub and to the installed
 * ScreenExits. init() finds the nodes, attaches the actions, sets the two switch markers from the
 * stored settings and last sets up the focus ring. The switch buttons flip a DataStub flag and
 * then call the same refresh methods that init() uses, so marker and setting stay in step.
 */
#include "play/PauseLayer.h"

#include "data/DataStub.h"
#include "data/Hook.h"
#include "data/ScreenFlow.h"
#include "engine/Scene.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutChild.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "play/ScreenExits.h"

using namespace engine;

namespace {
const char* const kLayoutFile = "node/PauseNode.csb";

Node* part(Node* root, const std::string& name) { return layoutChild(root, kLayoutFile, name); }
}  // namespace

RefPtr<PauseLayer> PauseLayer::create() {
    RefPtr<PauseLayer> layer = makeRef<PauseLayer>();
    return layer->init() ? layer : nullptr;
}

bool PauseLayer::init() {
    if (!TransLayer::init()) return false;
    DataStub* data = DataStub::getInstance();
    RefPtr<Node> node = data->cssCreateNode(kLayoutFile);
    if (!node) return false;
    node->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    addChild(node.get());
    Node* audioNode = part(node.get(), "audioNode");

    data->addBtnEvent(part(node.get(), "resumeBtn"), [this] {
        // Goes through the singleton afterwards, because nothing captured through this may be used
        // once the layer is removed.
        removeFromParent();   // the layer may be gone after this line
        DataStub::getInstance()->gameResume();
    });
    data->addBtnEvent(part(node.get(), "retryBtn"), [] {
        // With no exits installed the press does nothing.
        if (ScreenExits* exits = Hook<ScreenExits>::get()) exits->retryLevel();
    });
    data->addBtnEvent(part(node.get(), "levelsBtn"), [] {
        DataStub::getInstance()->removeAllBgCache();
        if (ScreenExits* exits = Hook<ScreenExits>::get())
            screenflow::replaceWith(exits->createLevelSelection(), "LevelSelectScene");
    });
    data->addBtnEvent(part(audioNode, "soundBtn"), [this] {
        DataStub* d = DataStub::getInstance();
        d->initPlaySound();
        // The flag is read only after initPlaySound(), and the marker is refreshed after the new
        // value is set.
        d->setPlaySound(!d->playSoundOn);
        initPlaySoundBtn();
    });
    data->addBtnEvent(part(audioNode, "musicBtn"), [this] {
        DataStub* d = DataStub::getInstance();
        d->initPlayMusic();
        d->setPlayMusic(!d->playMusicOn);
        initPlayMusicBtn();
    });

    musicDisableSp = part(audioNode, "musicDisableSp");
    soundDisableSp = part(audioNode, "soundDisableSp");
    // The refresh methods skip a null marker, so both pointers must be assigned before these
    // calls.
    initPlaySoundBtn();
    initPlayMusicBtn();
    std::vector<Node*> buttons = ui::FocusRing::buttonsIn(node.get());
    if (ScreenExits* exits = Hook<ScreenExits>::get())
        buttons.push_back(exits->addSettingsOpener(this, Vec2f(0.5f, 0), Vec2f(0, 60)));
    if (auto ring = ui::FocusRing::attach(this, buttons)) {
        ring->setFocus(node->getChildByName("resumeBtn"));
        // Back does the same as the resume button, which also has the first focus.
        ring->setBackButton(node->getChildByName("resumeBtn"));
    }
    data->logScreen("PauseLayer");
    return true;
}

void PauseLayer::initPlaySoundBtn() {
    DataStub* data = DataStub::getInstance();
    data->initPlaySound();
    if (soundDisableSp) soundDisableSp->setVisible(!data->playSoundOn);
}

void PauseLayer::initPlayMusicBtn() {
    DataStub* data = DataStub::getInstance();
    data->initPlayMusic();
    if (musicDisableSp) musicDisableSp->setVisible(!data->playMusicOn);
    // init() calls this too, so opening the overlay with music switched off also stops the track.
    if (!data->playMusicOn) data->musicStop();
}
