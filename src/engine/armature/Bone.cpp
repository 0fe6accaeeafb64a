/*
 * Poses and draws a single bone. setPose stores a pose relative to the parent,
 * updateSkeletonTransform turns it into skeleton space, and the bounding box and draw use that
 * stored result, so they lag behind until the refresh has run. Parents must be refreshed before
 * their children. The display index in the pose picks both the sprite frame and its placement
 * data.
 */
#include "engine/armature/Bone.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/armature/Armature.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Translate, rotate clockwise (y up), scale: the same order as a node.
AffineTransform localTransform(const BonePose& p) {
    // The minus sign makes positive angles clockwise: 90 degrees gives a sine of -1, which turns
    // the bone's x axis to point down.
    float r = -p.rotation * kPi / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {c * p.scaleX, s * p.scaleX, -s * p.scaleY, c * p.scaleY, p.x, p.y};
}

// Adding 127 rounds to the nearest value: 200 times 200 gives 157, where plain division would give
// 156. A factor of 255 changes nothing.
uint8_t mul255(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

}  // namespace

RefPtr<Bone> Bone::create(Armature* armature, const BoneData& data, int index,
                          std::vector<RefPtr<SpriteFrame>> frames) {
    RefPtr<Bone> bone(new Bone());
    bone->armature_ = armature;
    // Only the address is kept, so the data must outlive the bone.
    bone->data_ = &data;
    bone->index_ = index;
    bone->hitShape_ = data.name.size() >= 2 && data.name[0] == 'c' && data.name[1] >= '0' && data.name[1] <= '9';
    bone->pose_ = data.setup;
    bone->frames_ = std::move(frames);
    return bone;
}

SpriteFrame* Bone::getDisplayFrame() const {
    int i = pose_.displayIndex;
    // A non-null answer also proves the index valid for data_->displays, which the callers index
    // without a test of their own.
    return i >= 0 && i < int(frames_.size()) ? frames_[size_t(i)].get() : nullptr;
}

void Bone::updateSkeletonTransform() {
    AffineTransform local = localTransform(pose_);
    // Uses the parent's transform as it stands; a parent refreshed later would leave this bone one
    // pose behind.
    skeleton_ = parent_ ? parent_->skeleton_ * local : local;
}

RectF Bone::getDisplayBoundingBox() const {
    SpriteFrame* frame = getDisplayFrame();
    if (!frame) return {};
    const DisplayData& d = data_->displays[size_t(pose_.displayIndex)];
    SizeF s = frame->getOriginalSize();
    return skeleton_.applyToRect({d.x - s.width * 0.5f, d.y - s.height * 0.5f, s.width, s.height});
}

Color3B Bone::getDisplayedColor() const {
    Color3B a = armature_ ? armature_->getDisplayedColor() : Color3B::white();
    return {mul255(a.r, color_.r), mul255(a.g, color_.g), mul255(a.b, color_.b)};
}

uint8_t Bone::getDisplayedOpacity() const {
    // Clamping comes before the conversion because a negative value would not fit an unsigned
    // type.
    unsigned own = unsigned(std::lround(std::clamp(pose_.opacity, 0.0f, 255.0f)));
    return mul255(armature_ ? armature_->getDisplayedOpacity() : 255, own);
}

void Bone::draw(Renderer& renderer, const AffineTransform& skeletonToWorld, Color3B armatureColor,
                uint8_t armatureOpacity) const {
    SpriteFrame* frame = getDisplayFrame();
    if (!frame || !frame->getTexture()) return;
    unsigned own = unsigned(std::lround(std::clamp(pose_.opacity, 0.0f, 255.0f)));
    Color4B color{mul255(armatureColor.r, color_.r), mul255(armatureColor.g, color_.g),
                  mul255(armatureColor.b, color_.b), mul255(armatureOpacity, own)};
    if (color.a == 0) return;

    // The trimmed picture, centred on the display point moved by the frame offset.
    const DisplayData& d = data_->displays[size_t(pose_.displayIndex)];
    const RectF& r = frame->getRect();
    // A rotated frame is stored on its side, so a stored 20 by 50 rectangle is drawn 50 wide and
    // 20 high.
    float w = frame->isRotated() ? r.size.height : r.size.width;
    float h = frame->isRotated() ? r.size.width : r.size.height;
    float cx = d.x + frame->getOffset().x, cy = d.y + frame->getOffset().y;
    AffineTransform m = skeletonToWorld * skeleton_;
    // The corners run bottom-left, bottom-right, top-right, top-left, and the texture coordinates
    // below must keep that order.
    Vec2f corners[4] = {m.apply({cx - w * 0.5f, cy - h * 0.5f}), m.apply({cx + w * 0.5f, cy - h * 0.5f}),
                        m.apply({cx + w * 0.5f, cy + h * 0.5f}), m.apply({cx - w * 0.5f, cy + h * 0.5f})};

    // Scales multiply down the parent chain: ten nested scales of 10000 already overflow a float.
    // Such a quad is skipped.
    for (const Vec2f& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    }

    Texture2D* tex = frame->getTexture();
    // The lower bound of 1 avoids a division by zero.
    float tw = float(std::max(1, tex->getPixelsWide())), th = float(std::max(1, tex->getPixelsHigh()));
    float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw, v0 = r.getMinY() / th, v1 = r.getMaxY() / th;
    Vec2f uvs[4];
    if (frame->isRotated()) {
        // Stored turned clockwise: the upright bottom-left sits at the stored top-left.
        uvs[0] = {u0, v0}; uvs[1] = {u0, v1}; uvs[2] = {u1, v1}; uvs[3] = {u1, v0};
    } else {
        uvs[0] = {u0, v1}; uvs[1] = {u1, v1}; uvs[2] = {u1, v0}; uvs[3] = {u0, v0};
    }
    renderer.drawQuad(tex, corners, uvs, color);
}

}  // namespace engine
