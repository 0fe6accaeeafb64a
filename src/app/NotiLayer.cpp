#include "app/NotiLayer.h"

#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/audio/AudioEngine.h"

engine::RefPtr<NotiLayer> NotiLayer::create() {
    engine::RefPtr<NotiLayer> layer(new NotiLayer());
    return layer->init() ? layer : nullptr;
}

bool NotiLayer::init() {
    if (!Layer::init()) return false;
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    // The sender has checked the sound switch; this only plays.
    soundListener_ = events->addCustomEventListener("MSG_PLAY_SOUND", [](engine::EventCustom* event) {
        auto* name = static_cast<const std::string*>(event->getUserData());
        if (!name) return;
        trace::note("sound:" + *name);
        engine::AudioEngine::play2d("sound/" + *name + ".wav", false, 1.0f);
    });
    // House ads are shown here once that channel is started; nothing starts it yet.
    showAdsListener_ = events->addCustomEventListener("MSG_SHOW_MY_ADS", [](engine::EventCustom*) {});
    hideAdsListener_ = events->addCustomEventListener("MSG_HIDE_MY_ADS", [this](engine::EventCustom*) {
        removeAllChildren();
    });
    return true;
}

NotiLayer::~NotiLayer() {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    for (auto* listener : {soundListener_, showAdsListener_, hideAdsListener_})
        if (listener) events->removeEventListener(listener);
}
