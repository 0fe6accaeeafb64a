/*
 * Turns custom events and screen changes into sounds, house ads and notices. Three listeners set
 * up at init serve the events, while the per-frame update watches the director for a screen that
 * has finished coming up and only then asks for pending notices. Ads and notices are children
 * found again by tag, so a new one replaces the old one of its kind. The ad cursor and the ad data
 * live in DataStub, not here.
 */
#include "app/NotiLayer.h"

#include "app/PlayerNotice.h"
#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/TraceNotes.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Label.h"
#include "services/AdsKit.h"
#include "services/AdsLayer.h"
#include "services/HouseAds.h"

namespace {
// Differs from kNoticeTag, so removing an ad leaves a notice in place and the reverse.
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
        // The user data must point to a std::string holding the bare name: "Button" plays
        // sound/Button.wav.
        auto* name = static_cast<const std::string*>(event->getUserData());
        if (!name) return;
        trace::note("sound:" + *name);
        engine::AudioEngine::play2d("sound/" + *name + ".wav", false, 1.0f);
    });
    showAdsListener_ = events->addCustomEventListener("MSG_SHOW_MY_ADS", [this](engine::EventCustom*) {
        showNextHouseAd();
    });
    hideAdsListener_ = events->addCustomEventListener("MSG_HIDE_MY_ADS", [this](engine::EventCustom*) {
        removeChildByTag(kHouseAdTag);
    });
    scheduleUpdate();
    return true;
}

void NotiLayer::update(float) {
    auto* director = engine::Director::getInstance();
    const bool fading = director->isInTransition();
    // True for one frame per fade: while fading it is false, on the first frame after it
    // wasFading_ is still true, and on the next wasFading_ is false again. The first screen may
    // come without a fade, which sawScreen_ covers.
    const bool screenUp = director->getRunningScene() && !fading && (wasFading_ || !sawScreen_);
    wasFading_ = fading;
    if (!screenUp) return;
    sawScreen_ = true;
    const std::vector<std::string> texts = PlayerNotice::takePending();
    if (!texts.empty()) showNotices(texts);
}

// A dark strip at the bottom of the visible area, over the play but out of
// the way of the buttons; it fades in, stays a few seconds and fades out.
void NotiLayer::showNotices(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& line : texts) {
        trace::note("notice:" + line);
        text += (text.empty() ? "" : "\n") + line;
    }
    removeChildByTag(kNoticeTag);
    RefPtr<engine::Label> label =
        engine::Label::createWithTTF(text, kGameFontFile, 22, {}, engine::TextHAlignment::CENTER);
    if (!label) return;
    label->setTextColor({255, 255, 255, 255});
    // Must come before the size is read, since wrapping changes the size the strip is built from.
    label->setMaxLineWidth(520);   // clear of the corner buttons
    const engine::SizeF size = label->getContentSize();
    const float padX = 18, padY = 10;
    RefPtr<engine::LayerColor> strip =
        engine::LayerColor::create({20, 16, 30, 200}, size.width + 2 * padX, size.height + 2 * padY);
    RefPtr<engine::Node> notice = engine::Node::create();
    notice->setTag(kNoticeTag);
    notice->setCascadeOpacityEnabled(true);
    notice->pinToVisibleArea(engine::Vec2f(0.5f, 0), engine::Vec2f(0, 16));
    // The notice's origin is the strip's bottom middle. For a 200 by 30 text the strip is 236 by
    // 50 and starts at x -118, and the label's centre sits at y 25.
    strip->setPosition(engine::Vec2f(-size.width / 2 - padX, 0));
    label->setAnchorPoint(engine::Vec2f(0.5f, 0.5f));
    label->setPosition(engine::Vec2f(0, size.height / 2 + padY));
    notice->addChild(strip.get());
    notice->addChild(label.get());
    notice->setOpacity(0);
    constexpr float kFade = 0.4f;
    // The waits add up to kNoticeSeconds: 0.4 in, 5.2 still, 0.4 out. RemoveSelf then takes the
    // notice off the layer.
    notice->runAction(engine::Sequence::create(engine::FadeIn::create(kFade),
                                               engine::DelayTime::create(kNoticeSeconds - 2 * kFade),
                                               engine::FadeOut::create(kFade), engine::RemoveSelf::create()));
    addChild(notice.get());
}

// Shows the ad at the cursor and leaves the cursor on the next showable one;
// when the cursor's own ad cannot show, this request shows nothing. While
// another ad is up (a video card, say) the request is not made at all.
void NotiLayer::showNextHouseAd() {
    DataStub* data = DataStub::getInstance();
    if (!data->myAdsLoaded || data->myAdsCount <= 0 || AdsKit::isAdOnScreen()) return;
    const int shown = data->myAdsCursor;
    // Moves on before the current ad is checked, so one that cannot show does not block later
    // requests. With three ads and the cursor at 2, it tries 0, 1, then 2; the step limit ends the
    // search when none can show.
    for (int step = 0; step < data->myAdsCount; ++step) {
        data->myAdsCursor = data->myAdsCursor + 1 >= data->myAdsCount ? 0 : data->myAdsCursor + 1;
        if (data->ifMyAdsNeedPlay(data->myAdsCursor)) break;
    }
    if (shown < 0 || !data->ifMyAdsNeedPlay(shown)) return;
    const std::string picture = data->getMyAdsPicPath(shown);
    engine::RefPtr<engine::Layer> layer = AdsLayer::createLayer(picture, data->getMyAdsUrl(shown), shown);
    if (!layer) return;
    layer->setTag(kHouseAdTag);
    // Done only once the new layer exists, so a failed creation leaves the ad on screen alone and
    // counts no showing.
    removeChildByTag(kHouseAdTag);
    addChild(layer.get());
    const rapidjson::Value* entry = data->getSubAdsDoc(shown);
    const int version = entry ? HouseAds::number(*entry, "version") : 0;
    engine::UserDefault::getInstance()->setIntegerForKey(DataStub::getTodayMyAdsKey(shown, version),
                                                          data->getTodayMyAdsTimes(shown) + 1);
}

// The ad listeners capture this, so they must not outlive the layer. The pointers are null if init
// stopped early.
NotiLayer::~NotiLayer() {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    for (auto* listener : {soundListener_.get(), showAdsListener_.get(), hideAdsListener_.get()})
        if (listener) events->removeEventListener(listener);
}
