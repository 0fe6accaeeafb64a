// A picture on screen: a texture and a rectangle of it (or a sprite frame).
// Anchor (0.5, 0.5) by default; the content size is the frame's original size.
#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite: draws nothing until it gets a frame or texture.
    static RefPtr<Sprite> create();
    // A picture file through the texture cache; nullptr if it cannot be read.
    static RefPtr<Sprite> create(const std::string& filename);
    // A zero-size rect means the whole texture.
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, const RectF& rect = RectF());
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // A frame of a loaded sprite sheet; nullptr if no such frame is loaded.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const RectF& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    void setSpriteFrame(SpriteFrame* frame);
    // A frame of a loaded sprite sheet; an unknown name leaves the sprite as it is.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Shows rect (texture pixels, origin top-left, not rotated) of the current texture.
    void setTextureRect(const RectF& rect);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    const RectF& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setFlippedX(bool on) { flippedX_ = on; }
    void setFlippedY(bool on) { flippedY_ = on; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // Corners of the drawn quad in node space: bottom-left, bottom-right, top-right, top-left.
    void getQuadCorners(Vec2f out[4]) const;
    // Texture coordinates for those corners (0..1, v down).
    void getQuadTexCoords(Vec2f out[4]) const;

    void draw(Renderer& renderer, const DrawState& state) override;

private:
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    RectF rect_;
    bool rotated_ = false;
    Vec2f offset_;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace engine
