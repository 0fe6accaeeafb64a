#include "app/NotiLayer.h"

#include "data/DataStub.h"
#include "data/TraceNotes.h"
#include "engine/UserDefault.h"
#include "services/AdsKit.h"
#include "services/AdsLayer.h"
#include "services/HouseAds.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/audio/AudioEngine.h"

namespace {
const int kHouseAdTag = 2;
}  // namespace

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
    showAdsListener_ = events->addCustomEventListener("MSG_SHOW_MY_ADS", [this](engine::EventCustom*) {
        showNextHouseAd();
    });
    hideAdsListener_ = events->addCustomEventListener("MSG_HIDE_MY_ADS", [this](engine::EventCustom*) {
        removeAllChildren();
    });
    return true;
}

// Shows the ad at the cursor and leaves the cursor on the next showable one;
// when the cursor's own ad cannot show, this request shows nothing. While
// another ad is up (a video card, say) the request is not made at all.
void NotiLayer::showNextHouseAd() {
    DataStub* data = DataStub::getInstance();
    if (!data->myAdsLoaded || data->myAdsCount <= 0 || AdsKit::isAdOnScreen()) return;
    const int shown = data->myAdsCursor;
    for (int step = 0; step < data->myAdsCount; ++step) {
        data->myAdsCursor = data->myAdsCursor + 1 >= data->myAdsCount ? 0 : data->myAdsCursor + 1;
        if (data->ifMyAdsNeedPlay(data->myAdsCursor)) break;
    }
    if (shown < 0 || !data->ifMyAdsNeedPlay(shown)) return;
    const std::string picture = data->getMyAdsPicPath(shown);
    engine::RefPtr<engine::Layer> layer = AdsLayer::createLayer(picture, data->getMyAdsUrl(shown), shown);
    if (!layer) return;
    layer->setTag(kHouseAdTag);
    removeAllChildren();
    addChild(layer.get());
    const rapidjson::Value* entry = data->getSubAdsDoc(shown);
    const int version = entry ? HouseAds::number(*entry, "version") : 0;
    engine::UserDefault::getInstance()->setIntegerForKey(DataStub::getTodayMyAdsKey(shown, version),
                                                          data->getTodayMyAdsTimes(shown) + 1);
}

NotiLayer::~NotiLayer() {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    for (auto* listener : {soundListener_.get(), showAdsListener_.get(), hideAdsListener_.get()})
        if (listener) events->removeEventListener(listener);
}
