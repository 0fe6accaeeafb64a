/*
 * Turns a string into a texture in two stages. Changes that affect measurement go through
 * relayout, which splits the text into lines, measures them and sets the content size; a change of
 * colour or alignment only marks the picture stale. The pixels are made later by renderIfNeeded,
 * reached from draw and getTexture, which blends the lines one by one onto a single canvas. That
 * stage reuses the lines, widths and line skip of the last relayout, so a new setting that alters
 * any of them must call relayout, not just set dirty_.
 */
#include "engine/media/Label.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MediaCodecs.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

// Largest picture a label makes; longer text is cut at the edge.
constexpr int kMaxLabelSide = 8192;

int textWidth(const FontFace* font, const std::string& s) { return s.empty() ? 0 : font->textWidth(s); }

// Steps from the first byte of a character to the first byte of the next, so a cut never falls
// inside a multi-byte character. Continuation bytes look like 10xxxxxx, which the mask reduces to
// 0x80: in C3 A9, index 0 gives 2. The caller must pass i below the size.
size_t utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Splits a word wider than the line into pieces that fit (at least one
// character a piece, so it always ends).
void breakWord(const FontFace* font, const std::string& word, int avail, std::vector<std::string>& lines,
               std::string& rest) {
    // Greedy: each piece grows until one more character would pass avail. Full pieces go to lines,
    // but the last goes to rest so that the next word can follow it on the same line. With
    // 10-pixel characters and avail 50, a 12-character word adds two lines of five and leaves two
    // characters in rest.
    size_t start = 0;
    while (start < word.size()) {
        size_t end = utf8Next(word, start);
        while (end < word.size()) {
            size_t more = utf8Next(word, end);
            if (textWidth(font, word.substr(start, more - start)) > avail) break;
            end = more;
        }
        if (end >= word.size()) {
            rest = word.substr(start);
            return;
        }
        lines.push_back(word.substr(start, end - start));
        start = end;
    }
    // Reached only for an empty word; any other word returns from inside the loop.
    rest.clear();
}

void wrapParagraph(const FontFace* font, const std::string& para, int avail, std::vector<std::string>& lines) {
    // An avail of 0 is how relayout asks for no wrapping.
    if (avail <= 0) {
        lines.push_back(para);
        return;
    }
    std::string line;
    bool lineStarted = false;
    size_t start = 0;
    // The <= gives one last, possibly empty, word after the final space. It keeps trailing spaces,
    // and it makes an empty paragraph yield one empty line, so blank lines in the text take up
    // height.
    while (start <= para.size()) {
        size_t space = para.find(' ', start);
        if (space == std::string::npos) space = para.size();
        const std::string word = para.substr(start, space - start);
        start = space + 1;
        std::string candidate = lineStarted ? line + " " + word : word;
        if (textWidth(font, candidate) <= avail) {
            line = std::move(candidate);
            lineStarted = true;
            continue;
        }
        if (lineStarted) lines.push_back(line);
        // The word opens a new line. If it is too wide even alone, breakWord adds the full pieces
        // and leaves the remainder in line, which was already copied to lines above.
        if (textWidth(font, word) > avail) breakWord(font, word, avail, lines, line);
        else line = word;
        lineStarted = true;
    }
    lines.push_back(line);
}

// Straight-alpha "source over destination" of a rendered line onto the canvas.
void composite(std::vector<uint8_t>& canvas, int cw, int ch, const RgbaPicture& line, int x0, int y0) {
    for (int y = 0; y < line.height; ++y) {
        const int cy = y0 + y;
        // Offsets may be negative or reach past the canvas, as with a centred line wider than the
        // box; such pixels are skipped.
        if (cy < 0 || cy >= ch) continue;
        const uint8_t* src = line.pixels.data() + size_t(line.width) * 4 * size_t(y);
        for (int x = 0; x < line.width; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= cw) continue;
            const uint8_t* sp = src + size_t(x) * 4;
            const float sa = sp[3] / 255.0f;
            if (sa <= 0.0f) continue;
            uint8_t* dp = canvas.data() + (size_t(cy) * size_t(cw) + size_t(cx)) * 4;
            const float da = dp[3] / 255.0f;
            // Colours are not premultiplied, so the weighted sum is divided by the resulting
            // alpha. That alpha is at least sa, which is above 0 here, so the division is defined.
            // White at alpha 128 over opaque black gives grey 128 at alpha 255.
            const float oa = sa + da * (1.0f - sa);
            for (int c = 0; c < 3; ++c) {
                const float v = (sp[c] * sa + dp[c] * da * (1.0f - sa)) / oa;
                dp[c] = uint8_t(std::lround(std::min(255.0f, v)));
            }
            dp[3] = uint8_t(std::lround(oa * 255.0f));
        }
    }
}

}  // namespace

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const SizeF& dimensions, TextHAlignment hAlignment) {
    RefPtr<Label> label = makeRef<Label>();
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment)) return nullptr;
    return label;
}

Label::~Label() = default;

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const SizeF& dimensions, TextHAlignment hAlignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2f(0.5f, 0.5f));
    text_ = text;
    dimensions_ = dimensions;
    alignment_ = hAlignment;
    // Comes last because setting the font runs relayout, which reads the text and dimensions
    // stored above.
    if (!setTTFConfig(fontFile, fontSize)) return false;
    return true;
}

bool Label::setTTFConfig(const std::string& fontFile, float fontSize) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (full.empty()) {
        logMessage(LogLevel::Warning, "Label: %s: font file not found", fontFile.c_str());
        return false;
    }
    // Written as a negation so that NaN is rejected too.
    if (!(fontSize > 0.0f) || fontSize > 1000.0f) {
        logMessage(LogLevel::Warning, "Label: %s: font size %g out of range", full.c_str(), double(fontSize));
        return false;
    }
    std::string error;
    // The face is opened at a whole size of at least 1: 12.4 asks for 12 and 0.3 for 1. No member
    // has been touched yet, so a failure leaves the label as it was.
    const FontFace* font = MediaCodecs::get().openFont(full, std::max(1, int(std::lround(fontSize))), 0, &error);
    if (!font) {
        logMessage(LogLevel::Warning, "Label: %s: %s", full.c_str(), error.c_str());
        return false;
    }
    // Sizes 12.0 and 12.4 round to the same request, so the stored size is compared as well as the
    // face.
    if (font == font_ && fontSize == fontSize_) return true;
    font_ = font;
    fontFile_ = full;
    fontSize_ = fontSize;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    dirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    width = std::clamp(width, 0, 64);
    if (color == outlineColor_ && width == outlineWidth_) return;
    // The width pads the text on all four sides and so changes the layout; a new colour only needs
    // the pixels redone.
    const bool sizeChanges = width != outlineWidth_;
    outlineColor_ = color;
    outlineWidth_ = width;
    if (sizeChanges) relayout();
    else dirty_ = true;
}

void Label::setAlignment(TextHAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    dirty_ = true;
}

void Label::setDimensions(float width, float height) {
    SizeF d(std::max(0.0f, width), std::max(0.0f, height));
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.0f, width);
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    relayout();
}

// A fixed box width wins over the maximum line width; 0 from both means no wrapping.
float Label::wrapWidth() const { return dimensions_.width > 0 ? dimensions_.width : maxLineWidth_; }

// Wraps the text and fixes the content size; cheap (measures only).
void Label::relayout() {
    dirty_ = true;
    lines_.clear();
    lineWidths_.clear();
    if (!font_) return;
    const FontFace* font = font_;
    lineSkip_ = font->lineSkip();
    const int pad = outlineWidth_;
    const float ww = wrapWidth();
    // The outline takes its width from both sides: a wrap width of 200 with outline 3 leaves 194
    // for glyphs. The minimum of 1 matters because 0 would switch wrapping off in a very narrow
    // box.
    const int avail = ww > 0 ? std::max(1, int(ww) - 2 * pad) : 0;

    if (!text_.empty()) {
        size_t start = 0;
        // As in wrapParagraph, <= keeps the line after a final newline: "a\n" gives "a" and an
        // empty line.
        while (start <= text_.size()) {
            size_t nl = text_.find('\n', start);
            if (nl == std::string::npos) nl = text_.size();
            wrapParagraph(font, text_.substr(start, nl - start), avail, lines_);
            start = nl + 1;
        }
    }
    int widest = 0;
    for (const std::string& l : lines_) {
        lineWidths_.push_back(textWidth(font, l));
        widest = std::max(widest, lineWidths_.back());
    }
    // A fixed side is taken as it is, a free one fits the text: three lines with a skip of 20 and
    // outline 2 are 64 high.
    float w = dimensions_.width > 0 ? dimensions_.width : (lines_.empty() ? 0.0f : float(widest + 2 * pad));
    float h = dimensions_.height > 0 ? dimensions_.height
                                     : (lines_.empty() ? 0.0f : float(int(lines_.size()) * lineSkip_ + 2 * pad));
    setContentSize(SizeF(std::min(w, float(kMaxLabelSide)), std::min(h, float(kMaxLabelSide))));
}

void Label::renderIfNeeded() {
    if (!dirty_) return;
    // Cleared before the early return, so a label with nothing to show is not tried again at each
    // draw. The old texture is dropped first, which leaves null for empty text.
    dirty_ = false;
    texture_.reset();
    const int cw = int(std::ceil(contentSize_.width)), ch = int(std::ceil(contentSize_.height));
    if (!font_ || lines_.empty() || cw <= 0 || ch <= 0) return;
    const FontFace* font = font_;
    const FontFace* outlineFont = nullptr;
    if (outlineWidth_ > 0) {
        std::string error;
        // If this face cannot be opened, the text is drawn without its outline but keeps the
        // padding.
        outlineFont = MediaCodecs::get().openFont(fontFile_, std::max(1, int(std::lround(fontSize_))), outlineWidth_, &error);
    }
    ++renderCount_;

    std::vector<uint8_t> canvas(size_t(cw) * size_t(ch) * 4, 0);
    const int pad = outlineWidth_;
    RgbaPicture line;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) continue;
        // On a canvas 200 wide, a line of 94 with outline 3 makes a block of 100: centred, it
        // starts at 50 and its glyphs at 53.
        const int blockW = lineWidths_[i] + 2 * pad;
        int bx = 0;
        if (alignment_ == TextHAlignment::CENTER) bx = (cw - blockW) / 2;
        else if (alignment_ == TextHAlignment::RIGHT) bx = cw - blockW;
        const int by = int(i) * lineSkip_;
        if (by >= ch) break;
        // The outline goes down first so that the fill, moved in by the padding, lands on top of
        // it.
        if (outlineFont && outlineFont->render(lines_[i], outlineColor_, line))
            composite(canvas, cw, ch, line, bx, by);
        if (font->render(lines_[i], textColor_, line)) composite(canvas, cw, ch, line, bx + pad, by + pad);
    }
    texture_ = Texture2D::createWithPixels(cw, ch, std::move(canvas));
    if (texture_) texture_->setPath("label:" + text_.substr(0, 32));
}

Texture2D* Label::getTexture() {
    renderIfNeeded();
    return texture_.get();
}

void Label::draw(Renderer& renderer, const DrawState& state) {
    renderIfNeeded();
    if (!texture_) return;
    // The quad spans the content size, not the rounded-up canvas: a width of 100.5 shows 101
    // texels across 100.5 units.
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2f corners[4] = {state.world.apply({0, 0}), state.world.apply({w, 0}), state.world.apply({w, h}),
                              state.world.apply({0, h})};
    // Texture rows run from the top, so v = 1 at the bottom edge.
    const Vec2f uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    renderer.drawQuad(texture_.get(), corners, uvs, Color4B{state.color.r, state.color.g, state.color.b, state.opacity});
}

}  // namespace engine
