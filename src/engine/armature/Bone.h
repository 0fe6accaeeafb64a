// One bone of an armature: its current pose (relative to the parent bone),
// the sprite frames it can show, and its transform in skeleton space
// (origin at the middle of the feet, y up, before the armature node's own
// position, scale and rotation).
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/armature/ArmatureData.h"

namespace engine {

class Armature;
class Renderer;

class Bone : public Ref {
public:
    // frames[i] is the sprite frame of data.displays[i]; all must be non-null.
    static RefPtr<Bone> create(Armature* armature, const BoneData& data, int index,
                               std::vector<RefPtr<SpriteFrame>> frames);

    const std::string& getName() const { return data_->name; }
    int getIndex() const { return index_; }
    const BoneData& getBoneData() const { return *data_; }
    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const { return parent_; }
    void setParentBone(Bone* parent) { parent_ = parent; }
    // Names "c" + digit ... are hit shapes: drawn only in debug, boxes always queryable.
    bool isHitShape() const { return hitShape_; }

    const BonePose& getPose() const { return pose_; }
    // The animation writes the pose; the armature then refreshes the transforms.
    void setPose(const BonePose& pose) { pose_ = pose; }

    int getDisplayIndex() const { return pose_.displayIndex; }
    bool hasDisplay() const { return getDisplayFrame() != nullptr; }
    SpriteFrame* getDisplayFrame() const;
    size_t getDisplayCount() const { return frames_.size(); }

    // Bone space -> skeleton space, as of the last refresh.
    const AffineTransform& getSkeletonTransform() const { return skeleton_; }
    void updateSkeletonTransform();
    // The shown display's untrimmed frame box, in skeleton space (axis-aligned);
    // a zero rectangle when the bone shows nothing.
    RectF getDisplayBoundingBox() const;

    // A tint of this bone alone, multiplied with the armature's displayed colour.
    void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;

    // Draws the shown display; skeletonToWorld maps skeleton space to world space.
    void draw(Renderer& renderer, const AffineTransform& skeletonToWorld, Color3B armatureColor,
              uint8_t armatureOpacity) const;

private:
    Bone() = default;

    Armature* armature_ = nullptr;
    const BoneData* data_ = nullptr;   // owned by the armature's shared data
    int index_ = -1;
    Bone* parent_ = nullptr;
    bool hitShape_ = false;
    BonePose pose_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    AffineTransform skeleton_;
    Color3B color_;
};

}  // namespace engine
