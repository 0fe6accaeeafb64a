/*
 * Turns a rectangle of a texture into a quad for the renderer. The factories build an object and
 * run its init step, and those given a picture end in setSpriteFrame, which copies the frame's
 * texture, rectangle, rotation and offset into the sprite. setTextureRect and setTexture change
 * those copies and rebuild frame_ to match. draw works from the copies, not from frame_: corners
 * come from getQuadCorners and texture coordinates from getQuadTexCoords, paired by index.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> s = makeRef<Sprite>();
    return s->init() ? s : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;   // the cache has said why
    return createWithTexture(texture);
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const RectF& rect) {
    RefPtr<Sprite> s = makeRef<Sprite>();
    return s->initWithTexture(texture, rect) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> s = makeRef<Sprite>();
    return s->initWithSpriteFrame(frame) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logMessage(LogLevel::Warning, "Sprite: no sprite frame named \"%s\" is loaded", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const RectF& rect) {
    if (!texture) {
        logMessage(LogLevel::Warning, "Sprite: no texture");
        return false;
    }
    init();
    RectF r = (rect.size.width > 0 && rect.size.height > 0) ? rect : RectF({0, 0}, texture->getContentSize());
    // The temporary frame lives to the end of this statement, and frame_ holds it from then on.
    setSpriteFrame(SpriteFrame::create(texture, r).get());
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        logMessage(LogLevel::Warning, "Sprite: no sprite frame");
        return false;
    }
    init();
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame_ = frame;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    offset_ = frame->getOffset();
    // The untrimmed size, so frames of one original size keep the same box however differently
    // they were trimmed.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logMessage(LogLevel::Warning, "Sprite: no sprite frame named \"%s\" is loaded", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTextureRect(const RectF& rect) {
    rect_ = rect;
    rotated_ = false;
    offset_ = {};
    // Without a texture the rectangle is only remembered; setTexture uses it later.
    if (texture_) frame_ = SpriteFrame::create(texture_.get(), rect);
    setContentSize(rect.size);
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // A rectangle with an area is kept when the texture changes; only an empty one grows to the
    // whole picture.
    if (texture && (rect_.size.width <= 0 || rect_.size.height <= 0))
        setTextureRect(RectF({0, 0}, texture->getContentSize()));
    else if (texture)
        frame_ = SpriteFrame::create(texture, rect_, rotated_, offset_, getContentSize());
    else
        frame_.reset();
}

void Sprite::getQuadCorners(Vec2f out[4]) const {
    // The trimmed picture sits in the original box, its centre moved by the offset.
    SizeF upright = rotated_ ? SizeF(rect_.size.height, rect_.size.width) : rect_.size;
    const SizeF& box = getContentSize();
    float ox = flippedX_ ? -offset_.x : offset_.x;
    float oy = flippedY_ ? -offset_.y : offset_.y;
    // For a 100x80 box, a 40x20 picture and offset (10, -5) this gives x0 = 50 + 10 - 20 = 40 and
    // y0 = 40 - 5 - 10 = 25. Flipped in x, the offset becomes -10 and x0 becomes 20, so the
    // picture is mirrored about the centre of the box.
    float x0 = box.width * 0.5f + ox - upright.width * 0.5f;
    float y0 = box.height * 0.5f + oy - upright.height * 0.5f;
    float x1 = x0 + upright.width, y1 = y0 + upright.height;
    out[0] = {x0, y0};
    out[1] = {x1, y0};
    out[2] = {x1, y1};
    out[3] = {x0, y1};
}

void Sprite::getQuadTexCoords(Vec2f out[4]) const {
    if (!texture_) {
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    // A 30x40 rectangle at (10, 20) in a 100x200 texture gives l = 0.1, r = 0.4, t = 0.1 and b =
    // 0.3.
    float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    float l = rect_.getMinX() / tw, r = rect_.getMaxX() / tw;
    float t = rect_.getMinY() / th, b = rect_.getMaxY() / th;   // v grows downward
    // Upright corners bottom-left, bottom-right, top-right, top-left.
    Vec2f bl{l, b}, br{r, b}, tr{r, t}, tl{l, t};
    if (rotated_) {
        // Stored turned 90° clockwise: the upright top-left lies at the stored top-right.
        bl = {l, t};
        br = {l, b};
        tr = {r, b};
        tl = {r, t};
    }
    // Flips come after the rotation and swap upright corners, so they work the same for turned
    // frames.
    if (flippedX_) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flippedY_) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    out[0] = bl;
    out[1] = br;
    out[2] = tr;
    out[3] = tl;
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || state.opacity == 0) return;
    Vec2f corners[4], uvs[4];
    getQuadCorners(corners);
    getQuadTexCoords(uvs);
    for (auto& c : corners) c = state.world.apply(c);
    renderer.drawQuad(texture_.get(), corners, uvs, {state.color.r, state.color.g, state.color.b, state.opacity});
}

}  // namespace engine
