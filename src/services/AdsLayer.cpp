/*
 * Builds a full-screen picture ad, turns taps and the Escape key into one of two outcomes, and
 * reports them to analytics. The listeners are registered while the layer is created, before it
 * enters a scene, and both outcomes meet in ended, which sends "MSG_HIDE_MY_ADS" and leaves the
 * removal to the handler of that event. Entering a scene asks for the kit's ad screen; leaving it
 * or being destroyed gives back the screen and the listeners.
 */
#include "services/AdsLayer.h"

#include "data/DataStub.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "services/UrlOpener.h"

using namespace engine;

// A failed ad gives null rather than a bare backdrop. The backdrop is added first, to lie under
// the picture, and the ad goes up without it if it cannot be made.
RefPtr<Layer> AdsLayer::createLayer(const std::string& picPath, const std::string& url, int index) {
    RefPtr<AdsLayer> ad = create(picPath, url, index);
    if (!ad) return nullptr;
    RefPtr<Layer> holder = Layer::create();
    if (auto backdrop = LayerColor::create(Color4B{25, 25, 25, 255})) holder->addChild(backdrop.get());
    holder->addChild(ad.get());
    return holder;
}

RefPtr<AdsLayer> AdsLayer::create(const std::string& picPath, const std::string& url, int index) {
    RefPtr<AdsLayer> layer = makeRef<AdsLayer>();
    return layer->initAd(picPath, url, index) ? layer : nullptr;
}

// Each failure returns before the listeners are registered and "show" is reported, so a picture
// that cannot be loaded neither catches input nor counts as shown. The height test also guards the
// division below.
bool AdsLayer::initAd(const std::string& picPath, const std::string& url, int index) {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    label_ = "{pic_name:\"" + data->getMyAdsPicName(index) + "\", url:\"" + url + "\"}";

    RefPtr<Sprite> picture = Sprite::create(picPath);
    if (!picture || picture->getContentSize().height <= 0) return false;
    picture->setAnchorPoint({0.5f, 0.5f});
    // The height alone sets the scale: a picture 480 high on a visible height of 960 is doubled,
    // and its width doubles with it, whatever the screen's width.
    picture->setScale(VisibleRect::getVisibleRect().size.height / picture->getContentSize().height);
    picture->setPosition(VisibleRect::center());
    addChild(picture.get());

    if (RefPtr<Sprite> close = Sprite::createWithSpriteFrameName("close.png")) {
        close->setAnchorPoint({1, 1});
        close->setPosition(VisibleRect::rightTop());
        addChild(close.get());
        closeArea_ = close->getBoundingBox();
    }

    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Every touch is claimed here, so that its end comes to onTouchEnded, where the lifting point
    // decides between closing and opening.
    touches->onTouchBegan = [](Touch*, void*) { return true; };
    // The callbacks hold a bare this, so both listeners must be removed before the layer is gone.
    touches->onTouchEnded = [this, url](Touch* touch, void*) { ended(!closeArea_.containsPoint(touch->getLocation()), url); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches.get(), -1);
    listener = touches;
    // Escape is the close mark's key; no key reaches the screen behind the ad.
    keys_ = EventListenerKeyboard::create();
    keys_->setSwallowKeys(true);
    keys_->onKeyPressed = [this, url](KeyCode code, void*) {
        if (engine::menuKeyFor(code) == KeyCode::Escape) ended(false, url);   // or a pad's Back
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys_.get(), -1);

    data->logEvent("MyAds", label_, "show", 1);
    return true;
}

void AdsLayer::ended(bool opened, const std::string& url) {
    // Handling the hide event may drop the last other reference to the layer; this one keeps it
    // alive until the dispatch returns.
    RefPtr<AdsLayer> keep(this);
    DataStub* data = DataStub::getInstance();
    if (opened) {
        UrlOpener::open(url);
        data->logEvent("MyAds", label_, "ads_click", 1);
    } else {
        data->logEvent("MyAds", label_, "close_click", 1);
    }
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("MSG_HIDE_MY_ADS");
}

// May run twice, in onExit and again in the destructor: the cleared handles make the second call
// do nothing.
void AdsLayer::removeListener() {
    auto* events = Director::getInstance()->getEventDispatcher();
    if (listener) events->removeEventListener(listener.get());
    if (keys_) events->removeEventListener(keys_.get());
    listener.reset();
    keys_.reset();
}

void AdsLayer::onEnter() {
    Layer::onEnter();
    // Remembers whether the screen was granted, so that only a hold this layer really has is
    // released.
    holding_ = AdsKit::holdScreen(this);
}

void AdsLayer::onExit() {
    Layer::onExit();
    removeListener();
    if (holding_) AdsKit::releaseScreen(this);
    holding_ = false;
}

void AdsLayer::takeDownForPlay() {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("MSG_HIDE_MY_ADS");
}

// Covers a layer that was created but never entered a scene, whose listeners are already
// registered and which gets no onExit.
AdsLayer::~AdsLayer() {
    removeListener();
    if (holding_) AdsKit::releaseScreen(this);
}
