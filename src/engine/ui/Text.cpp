/*
 * Keeps the text, font, colours and layout in fields and mirrors them into a child label that
 * exists only once a font has been opened. Values set before then wait in the fields until
 * ensureLabel() applies them. Changes to text, font, outline or area on a live label end in
 * syncSize(), which makes the widget as large as the label.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

RefPtr<Text> Text::create() {
    RefPtr<Text> t(new Text());
    return t->init() ? t : nullptr;
}

RefPtr<Text> Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    RefPtr<Text> t = create();
    if (!t) return nullptr;
    t->text_ = text;
    // Stored before setFontName(), which builds the label from these fields. A size of zero or
    // less keeps the default of 24.
    if (fontSize > 0) t->fontSize_ = fontSize;
    if (!t->setFontName(fontFile)) return nullptr;
    return t;
}

bool Text::ensureLabel() {
    if (label_) return true;
    if (font_.empty()) return false;
    label_ = Label::createWithTTF(text_, font_, fontSize_, area_, alignment_);
    if (!label_) return false;
    label_->setTextColor(textColor_);
    if (outlineWidth_ > 0) label_->enableOutline(outlineColor_, outlineWidth_);
    addChild(label_, -1);
    syncSize();
    return true;
}

void Text::syncSize() {
    if (!label_) return;
    SizeF size = label_->getContentSize();
    setContentSize(size);
    // The label is centred in a box of its own size: one of 100 by 30 sits at (50, 15) and fills
    // the widget exactly.
    label_->setAnchorPoint(Vec2f(0.5f, 0.5f));
    label_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void Text::setString(const std::string& text) {
    text_ = text;
    if (!label_) return;
    label_->setString(text);
    syncSize();
}

bool Text::setFontName(const std::string& fontFile) {
    if (!label_) {
        font_ = fontFile;
        if (ensureLabel()) return true;
        // Without a label font_ goes back to empty, so getFontName() does not name a font that
        // failed and a later call can try again.
        font_.clear();
        return false;
    }
    // The new name is stored only after the label accepts it, so font_ keeps naming the font in
    // use.
    if (!label_->setTTFConfig(fontFile, fontSize_)) return false;
    font_ = fontFile;
    syncSize();
    return true;
}

void Text::setFontSize(float size) {
    if (size <= 0) return;
    fontSize_ = size;
    if (label_ && label_->setTTFConfig(font_, size)) syncSize();
}

void Text::setTextColor(const Color4B& color) {
    textColor_ = color;
    if (label_) label_->setTextColor(color);
}

void Text::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    outlineWidth_ = width > 0 ? width : 0;
    if (!label_) return;
    label_->enableOutline(color, outlineWidth_);
    syncSize();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    if (label_) label_->setAlignment(alignment);
}

void Text::setTextAreaSize(const SizeF& size) {
    area_ = size;
    if (!label_) return;
    label_->setDimensions(size.width, size.height);
    syncSize();
}

RefPtr<Widget> Text::makeEmptyCopy() const { return Text::create(); }

void Text::copyOwnProperties(const Widget* model) {
    auto* m = dynamic_cast<const Text*>(model);
    if (!m) return;
    text_ = m->text_;
    fontSize_ = m->fontSize_;
    textColor_ = m->textColor_;
    outlineColor_ = m->outlineColor_;
    outlineWidth_ = m->outlineWidth_;
    alignment_ = m->alignment_;
    area_ = m->area_;
    // Must come last, because it creates the copy's label from the fields assigned above. A model
    // without a font leaves the copy without a label.
    if (!m->font_.empty()) setFontName(m->font_);
}

}  // namespace engine::ui
