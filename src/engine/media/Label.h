#pragma once
// TrueType text as a node. The text is laid out (and its content size known)
// at every change, but rasterised only once, lazily, before it is drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class FontFace;

enum class TextHAlignment { LEFT, CENTER, RIGHT };

class Label : public Node {
public:
    // A label of one font file at a point size. With a non-zero
    // dimensions.width lines wrap at that width and are aligned inside it; a
    // non-zero dimensions.height fixes the height (text from the top).
    // Answers nullptr (one logged line) when the font cannot be opened.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const SizeF& dimensions = {},
                                       TextHAlignment hAlignment = TextHAlignment::LEFT);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // Outline drawn around the glyphs, `width` pixels; width 0 turns it off.
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    int getOutlineWidth() const { return outlineWidth_; }
    void setAlignment(TextHAlignment a);
    TextHAlignment getAlignment() const { return alignment_; }
    void setDimensions(float width, float height);
    SizeF getDimensions() const { return dimensions_; }
    // Wrap width without fixing the box; 0 = no wrapping.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // Changes the font; false (and nothing changed) when it cannot be opened.
    bool setTTFConfig(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    // The lines after wrapping, as they will be drawn.
    const std::vector<std::string>& getLines() const { return lines_; }
    // The rendered picture (renders now if a change is pending); null for empty text.
    Texture2D* getTexture();
    // How many times the text was rasterised (for tests and profiling).
    int getRenderCount() const { return renderCount_; }

    void draw(Renderer& renderer, const DrawState& state) override;

protected:
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const SizeF& dimensions,
                     TextHAlignment hAlignment);

private:
    void relayout();
    void renderIfNeeded();
    float wrapWidth() const;

    std::string text_;
    std::string fontFile_;      // full path
    float fontSize_ = 0;
    const FontFace* font_ = nullptr;  // owned by the media codecs
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    SizeF dimensions_;
    float maxLineWidth_ = 0;

    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    int lineSkip_ = 0;
    bool dirty_ = true;
    int renderCount_ = 0;
    RefPtr<Texture2D> texture_;
};

}  // namespace engine
