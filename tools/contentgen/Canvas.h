// A small RGBA picture to paint on: filled shapes with smooth edges, the
// cartoon look (dark outline, shade, highlight), gradients, masks and
// transformed copies of other canvases. Pixels are premultiplied floats;
// y grows downward.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Shape.h"

namespace contentgen {

// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba hex(uint32_t rgb, float a = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba lighter(Rgba c, float t);
Rgba darker(Rgba c, float t);
Rgba withAlpha(Rgba c, float a);

// The outline colour of every picture: a dark plum that reads as black.
extern const Rgba kInk;

using Paint = std::function<Rgba(float x, float y)>;
Paint solid(Rgba c);
Paint linear(Pt p0, Rgba c0, Pt p1, Rgba c1);
Paint vertical(float y0, Rgba top, float y1, Rgba bottom);
Paint radial(Pt c, float r, Rgba inner, Rgba outer);

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    void clear(Rgba c);
    void fill(const Shape& s, Rgba c);
    void fill(const Shape& s, const Paint& p);
    // Outline of the given width, then the fill.
    void ink(const Shape& s, Rgba c, float outline = 2.5f);
    void ink(const Shape& s, const Paint& p, float outline = 2.5f);
    // The cartoon part: outline, fill, a darker side away from the light
    // (which comes from the top left) and a soft highlight.
    void toon(const Shape& s, Rgba c, float outline = 2.5f, float shade = 1.0f);
    // Paints p where the mask's alpha is, at (x, y).
    void fillMask(const Canvas& mask, float x, float y, const Paint& p);
    // Source-over copy; the affine maps source pixels to this canvas.
    void draw(const Canvas& src, const Affine& m, float opacity = 1.0f);
    void draw(const Canvas& src, float x, float y, float opacity = 1.0f);
    void drawScaled(const Canvas& src, float x, float y, float scale, float opacity = 1.0f);
    void multiplyAlpha(float a);

    // A mask whose alpha is this canvas' alpha grown by r pixels.
    Canvas dilated(float r) const;
    Canvas crop(int x, int y, int w, int h) const;
    // Smallest box holding pixels with alpha above the threshold; false when none.
    bool opaqueBounds(int& x, int& y, int& w, int& h, float threshold = 0.004f) const;

    Rgba pixel(int x, int y) const;   // straight colour, transparent outside
    void setPixel(int x, int y, Rgba c);
    // Straight RGBA bytes, rows from the top.
    std::vector<uint8_t> rgba8() const;

private:
    void blend(int x, int y, Rgba c, float coverage);
    float* at(int x, int y) { return &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4]; }
    const float* at(int x, int y) const { return &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4]; }
    Rgba sample(float x, float y) const;   // bilinear, premultiplied

    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

}  // namespace contentgen
