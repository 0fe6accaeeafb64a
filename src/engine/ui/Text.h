// A text widget: a TrueType label whose size is the widget's content size.
// The label is made once a font is known; until then the widget is empty.
#pragma once

#include <string>

#include "engine/media/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    static RefPtr<Text> create();
    // nullptr when the font cannot be opened.
    static RefPtr<Text> create(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // False (font kept) when the font cannot be opened.
    bool setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // width 0 turns the outline off.
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int getOutlineSize() const { return outlineWidth_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return alignment_; }
    // A non-zero width wraps lines inside it; a non-zero height fixes the box.
    void setTextAreaSize(const SizeF& size);
    const SizeF& getTextAreaSize() const { return area_; }

    Label* getVirtualRenderer() const { return label_.get(); }

protected:
    RefPtr<Widget> makeEmptyCopy() const override;
    void copyOwnProperties(const Widget* model) override;

private:
    bool ensureLabel();
    void syncSize();

    std::string text_;
    std::string font_;
    float fontSize_ = 24.0f;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    SizeF area_;
    RefPtr<Label> label_;
};

}  // namespace engine::ui
