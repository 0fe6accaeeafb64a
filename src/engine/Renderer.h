// The engine's drawing front: nodes hand it geometry in world (design) space;
// it maps to pixels with the director's view, clips against the clipping
// stack in software, and sends triangles to the device. One code path for the
// window and for headless frames.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RenderDevice.h"

namespace engine {

class Texture2D;

struct Vertex {
    Vec2f pos;     // world (design) space
    Vec2f uv;      // 0..1
    Color4B color;
};

class Renderer {
public:
    explicit Renderer(RenderDevice* device);
    // Frees every picture it uploaded; the device must still be alive.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    RenderDevice* getDevice() const { return device_; }

    // World (design units, y up) -> device pixels. Set by the director each frame.
    void setViewTransform(const AffineTransform& worldToPixels) { view_ = worldToPixels; }
    const AffineTransform& getViewTransform() const { return view_; }

    // Triangles (count a multiple of 3) in world space; texture may be null.
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count);
    // A textured quad given by its four world corners (bottom-left, bottom-right,
    // top-right, top-left) and the matching texture coordinates.
    void drawQuad(Texture2D* texture, const Vec2f corners[4], const Vec2f uvs[4], Color4B color);
    // A filled convex polygon (world space) in one colour.
    void drawPolygon(const std::vector<Vec2f>& points, Color4B color);

    // Clipping: while pushed, drawing is limited to the inside (or, inverted,
    // the outside) of the convex world-space polygon. Clips nest.
    void pushClip(const std::vector<Vec2f>& convexPolygon, bool inverted);
    void popClip();

    int trianglesThisFrame() const { return triangles_; }
    void resetStats() { triangles_ = 0; }

    // The renderer keeps a reference to every texture it uploaded, so that a
    // device handle never outlives its device; this drops the ones nobody else
    // holds any more. Called once per drawn frame by the application.
    void releaseUnusedTextures();

private:
    struct Clip {
        std::vector<Vec2f> polygon;   // pixel space, counter-clockwise
        bool inverted;
    };
    void emit(Texture2D* texture, std::vector<DeviceVertex>& pixelTriangles);

    RenderDevice* device_;
    AffineTransform view_;
    std::vector<Clip> clips_;
    std::vector<DeviceVertex> scratch_;
    std::vector<RefPtr<Texture2D>> uploaded_;
    int triangles_ = 0;
};

}  // namespace engine
