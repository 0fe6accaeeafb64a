/*
 * Keeps three picture sprites stacked at the same place and shows one at a time, with an optional
 * label above them. Loading a picture replaces its sprite, and onPressStateChanged then chooses
 * again which one is visible. Every change of size or picture ends in layoutRenderers, which
 * centres and scales the sprites and refits the title. Title setters store their value and go
 * through updateTitle, which makes the label only when there is both a text and a font.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

namespace {
// Pictures under the title, the title under the children a layout adds.
constexpr int kPictureZ = -2;
constexpr int kTitleZ = -1;
}  // namespace

RefPtr<Button> Button::create() {
    RefPtr<Button> b(new Button());
    return b->init() ? b : nullptr;
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureResType type) {
    RefPtr<Button> b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    for (Picture& p : pictures_) {
        p.sprite = Sprite::create();
        addChild(p.sprite, kPictureZ);
    }
    setTouchEnabled(true);
    // The new sprites have not been through the choice yet; this leaves only the normal one
    // visible.
    onPressStateChanged();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    bool ok = loadPicture(kNormal, name, type);
    // Replaces any size set before, so a stretched size has to be set after the normal picture is
    // loaded. When the load fails or the name is empty the size becomes zero. The override also
    // lays out the sprites, so no separate call is needed.
    setContentSize(getNormalTextureSize());
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    bool ok = loadPicture(kPressed, name, type);
    layoutRenderers();
    return ok;
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    bool ok = loadPicture(kDisabled, name, type);
    layoutRenderers();
    return ok;
}

// Answers true for an empty name, which clears the picture on purpose, and false only when a named
// picture gives no frame. Either way the name and type are kept, so the getters and copies see
// what was asked for. Callers must lay out afterwards, because the new sprite has neither position
// nor scale yet.
bool Button::loadPicture(Kind kind, const std::string& name, TextureResType type) {
    Picture& p = pictures_[kind];
    p.name = name;
    p.type = type;
    p.loaded = false;
    // A fresh renderer each time: an empty sprite draws nothing.
    if (p.sprite) removeChild(p.sprite);
    p.sprite = Sprite::create();
    bool ok = name.empty();
    if (RefPtr<SpriteFrame> frame = WidgetPicture::load(name, type, "Button")) {
        p.sprite->setSpriteFrame(frame);
        p.loaded = true;
        ok = true;
    }
    addChild(p.sprite, kPictureZ);
    // The new sprite takes no part in the earlier choice, and a picture that has just gone or
    // arrived can change which kind is shown.
    onPressStateChanged();
    return ok;
}

SizeF Button::getNormalTextureSize() const {
    const Picture& p = pictures_[kNormal];
    return p.loaded ? p.sprite->getContentSize() : SizeF();
}

Sprite* Button::getShownRenderer() const {
    for (const Picture& p : pictures_)
        if (p.sprite && p.sprite->isVisible()) return p.sprite.get();
    return nullptr;
}

// A kind is chosen only if its picture is loaded; otherwise normal stays, even when it is empty
// itself. While the button is not bright a highlight is ignored, so a dim button never shows its
// pressed picture.
void Button::onPressStateChanged() {
    Kind shown = kNormal;
    if (!isBright() && pictures_[kDisabled].loaded) shown = kDisabled;
    else if (isBright() && isHighlighted() && pictures_[kPressed].loaded) shown = kPressed;
    for (int k = 0; k < 3; ++k)
        if (pictures_[k].sprite) pictures_[k].sprite->setVisible(k == shown);
}

void Button::setContentSize(const SizeF& size) {
    Widget::setContentSize(size);
    layoutRenderers();
}

void Button::layoutRenderers() {
    const SizeF size = getContentSize();
    const SizeF normal = getNormalTextureSize();
    // The factor comes from the normal picture alone: 100 by 40 in a button of 200 by 40 gives 2
    // and 1, and the other two are scaled by the same amounts. Without a normal picture the factor
    // stays 1, which also avoids dividing by zero.
    float sx = normal.width > 0 ? size.width / normal.width : 1.0f;
    float sy = normal.height > 0 ? size.height / normal.height : 1.0f;
    for (Picture& p : pictures_) {
        if (!p.sprite) continue;
        p.sprite->setPosition(size.width * 0.5f, size.height * 0.5f);
        p.sprite->setScale(sx, sy);
    }
    if (title_) {
        title_->setPosition(size.width * 0.5f, size.height * 0.5f);
        // The room depends on the content size, so the title is fitted again at every layout.
        fitTitle();
    }
}

// One line, drawn smaller when it is wider than the room; a title that would
// be drawn smaller than kOneLineScale goes on two lines, as large as the
// room and the button's height allow.
void Button::fitTitle() {
    // For example, a button of 200 by 50 has a room of 170. A title 300 wide would need a scale of
    // 0.57, below 0.7, so it is wrapped if it has a space. If the wrapped text measures 160 by 48,
    // the height allows 40 / 48 = 0.83 and the width more, so two lines at 0.83 win.
    constexpr float kOneLineScale = 0.7f;
    constexpr float kHeightUsed = 0.8f;
    const float room = titleRoom();
    // An earlier fit may have left the title wrapped; the limit is lifted first so that the
    // natural width is that of the unwrapped text.
    title_->setMaxLineWidth(0);
    const SizeF natural = title_->getContentSize();
    if (room <= 0 || natural.width <= room) {
        title_->setScale(1.0f);
        return;
    }
    float scale = room / natural.width;
    if (scale < kOneLineScale && title_->getString().find(' ') != std::string::npos) {
        // Wrapped near the middle: a little past it, so that words fall into two lines.
        for (float part : {0.55f, 0.65f, 0.75f}) {
            title_->setMaxLineWidth(natural.width * part);
            if (title_->getLines().size() <= 2) break;
        }
        const SizeF wrapped = title_->getContentSize();
        const float twoLines = std::min(room / wrapped.width, getContentSize().height * kHeightUsed / wrapped.height);
        // Two lines are kept only when they come out larger; otherwise the wrap is undone and the
        // one-line scale stands.
        if (twoLines > scale) scale = twoLines;
        else title_->setMaxLineWidth(0);
    }
    // A wrapped title can have room to spare in both directions, and the cap keeps it from being
    // enlarged beyond its font size.
    title_->setScale(std::min(scale, 1.0f));
}

float Button::titleRoom() const {
    const SizeF size = getContentSize();
    return std::max(0.0f, size.width - 0.6f * size.height);
}

// --- title ---------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    updateTitle();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    // A font that cannot be opened keeps the title in its former font (logged by the label).
    if (title_) title_->setTTFConfig(fontFile, titleSize_);
    updateTitle();
}

void Button::setTitleFontSize(float size) {
    // A size of zero or less is ignored and the former one stays.
    if (size <= 0) return;
    titleSize_ = size;
    if (title_) title_->setTTFConfig(titleFont_, titleSize_);
    updateTitle();
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    updateTitle();
}

// Can be called in any order of setters: until both text and font are known it does nothing, and
// if the label cannot be made the next setter tries again. Once made, the label stays, and an
// empty text only empties its string.
void Button::updateTitle() {
    if (!title_) {
        if (titleText_.empty() || titleFont_.empty()) return;
        title_ = Label::createWithTTF(titleText_, titleFont_, titleSize_, SizeF(), TextHAlignment::CENTER);
        if (!title_) return;
        title_->setAnchorPoint(Vec2f(0.5f, 0.5f));
        addChild(title_, kTitleZ);
    }
    title_->setString(titleText_);
    title_->setTextColor(Color4B{titleColor_.r, titleColor_.g, titleColor_.b, 255});
    layoutRenderers();
}

// --- copies --------------------------------------------------------------

RefPtr<Widget> Button::makeEmptyCopy() const { return Button::create(); }

// The pictures are loaded again from the model's names and types, so the copy has sprites of its
// own. That sets the content size to the normal picture's size, not to a stretched size of the
// model. The title fields are stored before setTitleText, because that call creates the label from
// them.
void Button::copyOwnProperties(const Widget* model) {
    auto* m = dynamic_cast<const Button*>(model);
    if (!m) return;
    loadTextureNormal(m->pictures_[kNormal].name, m->pictures_[kNormal].type);
    loadTexturePressed(m->pictures_[kPressed].name, m->pictures_[kPressed].type);
    loadTextureDisabled(m->pictures_[kDisabled].name, m->pictures_[kDisabled].type);
    titleSize_ = m->titleSize_;
    titleFont_ = m->titleFont_;
    titleColor_ = m->titleColor_;
    setTitleText(m->titleText_);
}

}  // namespace engine::ui
