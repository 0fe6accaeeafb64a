/*
 * Builds a full-screen card and makes sure that it reports its end at most once. create lays out
 * either a countdown or a close corner, and showOnRunningScene claims the kit's single ad screen
 * before adding the card to the scene. The close tap, the keys, the last tick, a takedown for play
 * and leaving the scene all meet in end(), where done_ lets the first one through and turns the
 * rest away.
 */
#include "data/Constants.h"
#include "services/AdCard.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "engine/media/Label.h"

using namespace engine;

namespace {
// Above every overlay of the game, house ads included.
constexpr int kCardZOrder = 1 << 30;
constexpr int kTouchPriority = -100;
// Without the close picture the top-right corner still closes the card.
constexpr float kBareCloseSize = 100;

// Null when the font cannot be loaded; otherwise the parent keeps the label alive, so a caller may
// hold just the raw pointer.
RefPtr<Label> text(Node* parent, const std::string& s, float size, Vec2f at) {
    RefPtr<Label> label = Label::createWithTTF(s, kGameFontFile, size);
    if (!label) return nullptr;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(at);
    parent->addChild(label.get());
    return label;
}
}  // namespace

RefPtr<AdCard> AdCard::create(const std::string& heading, int countdownSeconds, Ended ended) {
    RefPtr<AdCard> card = makeRef<AdCard>();
    return card->initCard(heading, countdownSeconds, std::move(ended)) ? card : nullptr;
}

bool AdCard::initCard(const std::string& heading, int countdownSeconds, Ended ended) {
    if (!Layer::init()) return false;
    ended_ = std::move(ended);
    const RectF visible = VisibleRect::getVisibleRect();
    if (auto fill = LayerColor::create(Color4B{22, 28, 48, 255}, visible.size.width, visible.size.height)) {
        fill->setPosition(visible.origin);
        addChild(fill.get());
    }
    const Vec2f centre = VisibleRect::center();
    text(this, heading, 64, {centre.x, centre.y + 90});
    text(this, "a card of the desktop ads kit", 28, {centre.x, centre.y + 20});

    if (countdownSeconds > 0) {
        secondsLeft_ = countdownSeconds;
        countdownLabel_ = text(this, std::to_string(secondsLeft_), 96, {centre.x, centre.y - 110}).get();
        // The first tick comes after 1 s and the repeat count excludes it: for 5 seconds that is 1
        // + 4 ticks, taking secondsLeft_ from 4 to 0, and the fifth ends the card.
        schedule([this](float) { tick(); }, 1.0f, unsigned(countdownSeconds - 1), 1.0f, "countdown");
    } else {
        const Vec2f corner = VisibleRect::rightTop();
        if (auto mark = Sprite::createWithSpriteFrameName("close.png")) {
            mark->setAnchorPoint({1, 1});
            mark->setPosition(corner);
            addChild(mark.get());
            // This box is in the card's coordinates and is compared with touch locations in the
            // world's, so the card has to stay unmoved and unscaled.
            closeArea_ = mark->getBoundingBox();
        } else {
            closeArea_ = RectF{{corner.x - kBareCloseSize, corner.y - kBareCloseSize}, {kBareCloseSize, kBareCloseSize}};
        }
    }

    touches_ = EventListenerTouchOneByOne::create();
    touches_->setSwallowTouches(true);
    touches_->onTouchBegan = [](Touch*, void*) { return true; };
    touches_->onTouchEnded = [this](Touch* touch, void*) {
        // Only the point of release counts; a touch may begin elsewhere and slide onto the mark.
        if (closeArea_.containsPoint(touch->getLocation())) end(true, true);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches_.get(), kTouchPriority);

    // The keys are the card's too: Escape, Enter or Space close an
    // interstitial, as its close mark does; nothing behind it hears them.
    keys_ = EventListenerKeyboard::create();
    keys_->setSwallowKeys(true);
    keys_->onKeyPressed = [this, countdownSeconds](KeyCode code, void*) {
        const KeyCode key = engine::menuKeyFor(code);   // a pad's A, Start or Back too
        if (countdownSeconds == 0 && (key == KeyCode::Escape || key == KeyCode::Enter || key == KeyCode::Space))
            end(true, true);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys_.get(), kTouchPriority);
    return true;
}

bool AdCard::showOnRunningScene() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // holdScreen has to be tested last, because it takes the screen: a later test that failed
    // would leave it held by a card nobody sees.
    if (!scene || done_ || !AdsKit::holdScreen(this)) return false;
    holding_ = true;
    scene->addChild(this, kCardZOrder);
    return true;
}

void AdCard::tick() {
    --secondsLeft_;
    // Without a font there is no label, but the count still runs and ends the card.
    if (countdownLabel_) countdownLabel_->setString(std::to_string(secondsLeft_));
    if (secondsLeft_ <= 0) end(true, true);
}

void AdCard::end(bool completed, bool takeDown) {
    if (done_) return;
    // Set before anything else, because removeFromParent below leads to onExit, which calls
    // end(false, false); that nested call must not report a second, unfinished result.
    done_ = true;
    RefPtr<AdCard> keep(this);
    if (holding_) AdsKit::releaseScreen(this);
    holding_ = false;
    removeListeners();
    unschedule("countdown");
    if (takeDown && getParent()) removeFromParent();
    // Comes last, with the screen free and the listeners gone, so the callback can put up another
    // ad at once.
    if (ended_) ended_(completed);
}

void AdCard::dismissQuietly() {
    // Dropped first, so that end() does its usual cleanup but finds no one to tell.
    ended_ = nullptr;
    end(false, true);
}

void AdCard::onExit() {
    Layer::onExit();
    // takeDown is false because the card is already being removed. After an earlier end() this
    // does nothing.
    end(false, false);
}

void AdCard::removeListeners() {
    auto* events = Director::getInstance()->getEventDispatcher();
    if (touches_) events->removeEventListener(touches_.get());
    if (keys_) events->removeEventListener(keys_.get());
    touches_.reset();
    keys_.reset();
}

// Covers a card that was made but never shown, whose listeners have been registered since
// initCard. end() would not do here: it takes a new reference to an object already being
// destroyed.
AdCard::~AdCard() {
    removeListeners();
    if (holding_) AdsKit::releaseScreen(this);
}
