/*
 * Shows the player's preferences as rows of buttons and writes changes straight back. create()
 * runs init, which has buildPanel lay out the rows and wire the buttons, then attaches a focus
 * ring and fills the captions through refresh. Volume, focus-pause and key changes edit the shared
 * Preferences and end in changed(), which applies the volumes, saves and redraws. Full screen goes
 * through WindowControl instead, and the listener set by keepFullscreenChoice does the saving, so
 * that listener must be registered for the choice to be kept.
 */
#include "app/SettingsLayer.h"
#include "data/Constants.h"

#include <algorithm>
#include <string>

#include "app/BeginScene.h"
#include "data/DataStub.h"
#include "data/ScreenFlow.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/WindowControl.h"
#include "engine/audio/AudioEngine.h"
#include "engine/media/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "play/TipLayer.h"

using namespace engine;
using ControlAction = Preferences::Action;

namespace {

const char* const kPanel = "css_pics/panel.png";
const char* const kWide = "css_pics/btn_wide.png";
const char* const kWidePressed = "css_pics/btn_wide_pressed.png";
const char* const kClose = "css_pics/btn_close.png";
const char* const kClosePressed = "css_pics/btn_close_pressed.png";
const char* const kWarningPicture = "css_pics/btn_no.png";
const char* const kWarningPressedPicture = "css_pics/btn_no_pressed.png";
const char* const kSafePicture = "css_pics/btn_yes.png";
const char* const kSafePressedPicture = "css_pics/btn_yes_pressed.png";
const Color4B kInk{70, 44, 30, 255};
const int kVolumeStep = 10;

// Indexed by the action's number in refresh, so the order must follow Preferences::Action, with
// one title for each of its kActionCount values.
const char* const kActionTitles[] = {"Left", "Right", "Jump", "Fire", "Pause"};

// These last for the run and are not written to Preferences, so a muted run leaves the player's
// saved volumes as they were.
bool silentMusic = false, silentAll = false;

}  // namespace

// Silencing everything includes the music, whatever the first argument says. The flags are only
// stored here; they reach the sound device with the next applyVolumes.
void SettingsLayer::setRunSilence(bool music, bool everything) {
    silentMusic = music || everything;
    silentAll = everything;
}

// Turns the stored 0-100 into a fraction for the device: 70 becomes 0.7, or 0 while the matching
// silence flag is set.
void SettingsLayer::applyVolumes() {
    const Preferences& p = Preferences::get();
    AudioEngine::setVolumes(silentMusic ? 0.0f : float(p.musicVolume) / 100.0f,
                            silentAll ? 0.0f : float(p.effectVolume) / 100.0f);
}

ui::Button* SettingsLayer::addOpener(Node* screen, Vec2f anchor, Vec2f offset) {
    RefPtr<ui::Button> b = ui::Button::create(kWide, kWidePressed, "", ui::TextureResType::Local);
    if (!b || !screen) return nullptr;
    b->setTouchEnabled(true);
    b->setTitleFontName(kGameFontFile);
    b->setTitleFontSize(30);
    b->setTitleText("Settings");
    b->setScale(0.7f);
    screen->addChild(b.get());
    b->pinToVisibleArea(anchor, offset);
    // The handler keeps screen as a plain pointer. The button is a child of screen, so screen has
    // to outlive any press of it. The order 1000 places the settings above children with a lower
    // one.
    DataStub::getInstance()->addBtnEvent(b.get(), [screen] {
        if (RefPtr<SettingsLayer> settings = create()) screen->addChild(settings.get(), 1000);
    });
    return b.get();
}

RefPtr<SettingsLayer> SettingsLayer::create() {
    RefPtr<SettingsLayer> layer = makeRef<SettingsLayer>();
    return layer->init() ? layer : nullptr;
}

// Returns false, which makes create() return null, when the base layer, the focus ring or one of
// the ring's buttons cannot be made. Labels, the background picture and the close button may be
// missing.
bool SettingsLayer::init() {
    if (!TransLayer::init()) return false;
    Node* root = buildPanel();
    if (!root) return false;

    // Listed row by row from the top of the panel down; buildPanel has already made sure that none
    // of them is null.
    std::vector<Node*> buttons = {musicDown, musicUp, effectDown, effectUp, fullscreenBtn, focusPauseBtn};
    buttons.insert(buttons.end(), keyBtns.begin(), keyBtns.end());
    buttons.push_back(resetBtn);
    buttons.push_back(doneBtn);
    RefPtr<ui::FocusRing> ring = ui::FocusRing::attach(this, buttons);
    if (!ring) return false;
    focus = ring.get();
    // Done starts with the focus and is also the back button, so both lead to the same way out.
    focus->setFocus(doneBtn);
    focus->setBackButton(doneBtn);
    refresh();
    // Starts the calls to update, which keeps the full-screen caption in step with the window.
    scheduleUpdate();
    DataStub::getInstance()->logScreen("SettingsLayer");
    return true;
}

// The parent holds the button after addChild, so the returned plain pointer is good only while the
// button stays attached. A null result is not acted on at once: buildPanel tests the buttons
// together after laying out the rows.
ui::Button* SettingsLayer::addButton(Node* parent, const std::string& title, Vec2f at, float scale) {
    RefPtr<ui::Button> b = ui::Button::create(kWide, kWidePressed, "", ui::TextureResType::Local);
    if (!b) return nullptr;
    b->setTouchEnabled(true);
    b->setTitleFontName(kGameFontFile);
    b->setTitleFontSize(26);
    b->setTitleText(title);
    b->setScale(scale);
    b->setPosition(at);
    parent->addChild(b.get());
    return b.get();
}

Label* SettingsLayer::addLabel(Node* parent, const std::string& text, Vec2f at, float size) {
    RefPtr<Label> l = Label::createWithTTF(text, kGameFontFile, size);
    if (!l) return nullptr;
    l->setTextColor(kInk);
    // Anchored at the middle of its left edge, so `at` is where the text begins and a longer value
    // grows to the right.
    l->setAnchorPoint(Vec2f(0, 0.5f));
    l->setPosition(at);
    parent->addChild(l.get());
    return l.get();
}

// The panel and its rows, around the visible centre.
Node* SettingsLayer::buildPanel() {
    RefPtr<Node> root = Node::create();
    addChild(root.get());
    root->pinToVisibleArea(Vec2f(0.5f, 0.5f));
    panel_ = root.get();
    if (RefPtr<Sprite> back = Sprite::create(kPanel)) {
        back->setScale(1.45f, 1.4f);
        root->addChild(back.get());
    }
    if (Label* title = addLabel(root.get(), "Settings", Vec2f(-95, 238), 46)) title->setTextColor({255, 211, 68, 255});

    addLabel(root.get(), "Music", Vec2f(-360, 172), 32);
    musicDown = addButton(root.get(), "-", Vec2f(40, 172), 0.42f);
    musicValue = addLabel(root.get(), "", Vec2f(115, 172), 32);
    musicUp = addButton(root.get(), "+", Vec2f(250, 172), 0.42f);
    addLabel(root.get(), "Effects", Vec2f(-360, 118), 32);
    effectDown = addButton(root.get(), "-", Vec2f(40, 118), 0.42f);
    effectValue = addLabel(root.get(), "", Vec2f(115, 118), 32);
    effectUp = addButton(root.get(), "+", Vec2f(250, 118), 0.42f);
    for (ui::Button* b : {musicDown, musicUp, effectDown, effectUp})
        if (b) b->setTitleFontSize(70);   // the button is drawn small; the sign stays readable
    addLabel(root.get(), "Full screen", Vec2f(-360, 62), 32);
    fullscreenBtn = addButton(root.get(), "", Vec2f(250, 62), 0.6f);
    addLabel(root.get(), "Pause when the window loses focus", Vec2f(-360, 4), 26);
    focusPauseBtn = addButton(root.get(), "", Vec2f(250, 4), 0.6f);
    for (ui::Button* b : {fullscreenBtn, focusPauseBtn})
        if (b) b->setTitleFontSize(30);

    addLabel(root.get(), "Keys: press one, then the new key (kept for the game: Escape, F11)", Vec2f(-360, -40), 20);
    for (int a = 0; a < Preferences::kActionCount; ++a) {
        // Three keys in the upper row, the rest in the lower one, both centred on x = 0: actions
        // 0, 1, 2 land at -250, 0, 250, and actions 3, 4 at -125, 125.
        const Vec2f at = a < 3 ? Vec2f(-250.0f + 250.0f * float(a), -92) : Vec2f(-125.0f + 250.0f * float(a - 3), -162);
        keyBtns[size_t(a)] = addButton(root.get(), "", at, 0.72f);
        // Drawn a fifth wider than the others: the keys' names need the room.
        if (ui::Button* b = keyBtns[size_t(a)]) {
            b->setContentSize(SizeF(b->getContentSize().width * 1.2f, b->getContentSize().height));
            b->setTitleFontSize(23);
        }
    }
    resetBtn = addButton(root.get(), "Reset progress", Vec2f(-150, -235), 0.8f);
    doneBtn = addButton(root.get(), "Done", Vec2f(170, -235), 0.8f);
    // One missing button gives up the whole panel, because the code below hooks a handler to each
    // and init hands them all to the focus ring.
    if (!musicDown || !musicUp || !effectDown || !effectUp || !fullscreenBtn || !focusPauseBtn || !resetBtn || !doneBtn)
        return nullptr;
    for (ui::Button* b : keyBtns)
        if (!b) return nullptr;
    // The close button only presses Done, so closing has a single path with one handler. It is not
    // part of the focus ring, and the panel works without it.
    if (RefPtr<ui::Button> close = ui::Button::create(kClose, kClosePressed, "", ui::TextureResType::Local)) {
        close->setTouchEnabled(true);
        close->setPosition(Vec2f(395, 270));
        root->addChild(close.get());
        close->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType t) {
            if (t == ui::Widget::TouchEventType::ENDED) doneBtn->pressFromKeys();
        });
    }

    DataStub* data = DataStub::getInstance();
    Preferences& p = Preferences::get();
    // The handlers refer to the object that Preferences::get() returned, not to a local copy, so
    // changeVolume edits the very number that changed() saves.
    data->addBtnEvent(musicDown, [this, &p] { changeVolume(p.musicVolume, -kVolumeStep); });
    data->addBtnEvent(musicUp, [this, &p] { changeVolume(p.musicVolume, kVolumeStep); });
    data->addBtnEvent(effectDown, [this, &p] { changeVolume(p.effectVolume, -kVolumeStep); });
    data->addBtnEvent(effectUp, [this, &p] { changeVolume(p.effectVolume, kVolumeStep); });
    data->addBtnEvent(fullscreenBtn, [this] { toggleFullscreen(); });
    data->addBtnEvent(focusPauseBtn, [this] {
        Preferences::get().pauseOnFocusLoss = !Preferences::get().pauseOnFocusLoss;
        changed();
    });
    for (int a = 0; a < Preferences::kActionCount; ++a)
        data->addBtnEvent(keyBtns[size_t(a)], [this, a] { rebind(ControlAction(a)); });
    data->addBtnEvent(resetBtn, [this] { askToReset(); });
    data->addBtnEvent(doneBtn, [this] {
        // removeFromParent may drop the last other reference while this handler is still running
        // inside one of the layer's own buttons; `keep` holds the layer alive until the handler
        // ends.
        RefPtr<SettingsLayer> keep(this);
        removeFromParent();
    });
    return root.get();
}

// `volume` is a field of Preferences, changed in place. The clamp absorbs steps past the ends: 95
// plus 10 gives 100, and 0 minus 10 stays 0.
void SettingsLayer::changeVolume(int& volume, int step) {
    volume = std::clamp(volume + step, 0, 100);
    changed();
}

void SettingsLayer::toggleFullscreen() {
    // Without a window there is nothing to switch; refresh also disables the button in that case.
    if (!WindowControl::hasWindow()) return;
    WindowControl::setFullscreen(!WindowControl::isFullscreen());   // keepFullscreenChoice stores it
    refresh();
}

// F11 and Alt+Enter change the window behind the settings' back: the button
// shows the window as it is.
void SettingsLayer::update(float) {
    if (fullscreenBtn && fullscreenBtn->getTitleText() != fullscreenCaption()) refresh();
}

// Used by both update and refresh. If the two built their text differently, update would see a
// mismatch and redraw on every frame.
std::string SettingsLayer::fullscreenCaption() {
    return !WindowControl::hasWindow() ? "no window" : WindowControl::isFullscreen() ? "On" : "Off";
}

void SettingsLayer::keepFullscreenChoice() {
    WindowControl::setChangeListener([](bool on) {
        Preferences& p = Preferences::get();
        // A report of the state already stored ends here, so the file is written only when the
        // choice really changes.
        if (p.fullscreen == on) return;
        p.fullscreen = on;
        p.save();
    });
}

// The next key pressed becomes the action's key; one the game keeps
// (Escape) or a pad's button keeps the old one.
void SettingsLayer::rebind(ControlAction action) {
    // Must be set before refresh, which then shows the prompt on this action's button. The
    // callback clears it before changed(), so that the redraw lists the action's keys again.
    listening_ = int(action);
    refresh();
    focus->captureNextKey([this, action](KeyCode key) {
        listening_ = -1;
        Preferences::get().bind(action, key);
        changed();
    });
}

void SettingsLayer::askToReset() {
    // Neither handler captures this layer, so the reset does not depend on it while the title
    // scene takes the place of the current one.
    RefPtr<TipLayer> tip = TipLayer::make(
        "Reset all progress? Levels, gems, coins and lives start over.",
        [] {
            DataStub::getInstance()->resetProgress();
            screenflow::replaceWith(BeginScene::createScene(), "BeginScene");
        },
        [] {}, true, false, "Reset", "Keep", false, false);
    if (tip) {
        // Keep is the safe answer: it has the focus and the go-ahead green;
        // Reset, which loses the progress, takes the warning red.
        Node* yesBtn = tip->rateNode ? tip->rateNode->getChildByName("yesBtn") : nullptr;
        Node* keepBtn = tip->rateNode ? tip->rateNode->getChildByName("noBtn") : nullptr;
        // The tip is restyled from outside through its named buttons; if one is missing or is no
        // button, its pictures stay as they are and the question still appears.
        if (auto* reset = dynamic_cast<ui::Button*>(yesBtn))
            reset->loadTextures(kWarningPicture, kWarningPressedPicture, "", ui::TextureResType::Local);
        if (auto* keep = dynamic_cast<ui::Button*>(keepBtn))
            keep->loadTextures(kSafePicture, kSafePressedPicture, "", ui::TextureResType::Local);
        if (keepBtn) {
            for (const auto& child : tip->getChildren())
                if (auto* ring = dynamic_cast<ui::FocusRing*>(child.get())) ring->setFocus(keepBtn);
        }
        addChild(tip.get());
    }
}

void SettingsLayer::changed() {
    applyVolumes();
    Preferences::get().save();
    refresh();
}

// Reads Preferences and WindowControl afresh and keeps no copy of its own, so it can follow a
// change from whatever source. Children that are null are passed over, so it needs no complete
// panel.
void SettingsLayer::refresh() {
    const Preferences& p = Preferences::get();
    if (musicValue) musicValue->setString(std::to_string(p.musicVolume));
    if (effectValue) effectValue->setString(std::to_string(p.effectVolume));
    if (fullscreenBtn) {
        fullscreenBtn->setEnabled(WindowControl::hasWindow());
        fullscreenBtn->setTitleText(fullscreenCaption());
    }
    if (focusPauseBtn) focusPauseBtn->setTitleText(p.pauseOnFocusLoss ? "On" : "Off");
    for (int a = 0; a < Preferences::kActionCount; ++a) {
        if (!keyBtns[size_t(a)]) continue;
        // With listening_ at 2 the third button reads "Jump: press a key..." while the others list
        // their keys; -1 matches no action.
        const std::string keys = listening_ == a ? "press a key..." : p.keysText(ControlAction(a));
        keyBtns[size_t(a)]->setTitleText(std::string(kActionTitles[a]) + ": " + keys);
    }
}
