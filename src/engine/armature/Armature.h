// A skeletal-animation node made from registered armature data. The skeleton
// origin (the middle of the feet) sits at the node's position: the content
// size is the bounding box of the shown bone displays and the anchor is set
// so that getBoundingBox() is that box in the parent's space, mirrored by a
// negative scale like any node. Bones are drawn in z order as quads; hit
// shapes (bones "c1".."c9") only when the debug flag is on.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"

namespace engine {

class Armature : public Node {
public:
    // nullptr (with a message) when the name is not registered or a frame is missing.
    static RefPtr<Armature> create(const std::string& name);
    // From data that need not be registered (tools, tests); frames still come
    // from the sprite-frame cache.
    static RefPtr<Armature> createWithData(std::shared_ptr<const ArmatureData> data);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    const std::string& getArmatureName() const { return data_->name; }
    const ArmatureData& getArmatureData() const { return *data_; }

    Bone* getBone(const std::string& name) const;
    // Bones by name.
    const std::map<std::string, Bone*>& getBoneDic() const { return boneDic_; }
    // Bones with parents before children.
    const std::vector<RefPtr<Bone>>& getBones() const { return bones_; }

    // Union of the shown displays of the drawn bones (hit shapes left out), in
    // skeleton space: unscaled, relative to the node's position.
    const RectF& getSkeletonBoundingBox() const { return skeletonBox_; }
    // Skeleton space -> this node's space (the content-size rectangle).
    AffineTransform getSkeletonToNodeTransform() const;

    // Debug: draw the hit-shape bones too.
    static void setDrawHitShapes(bool on);
    static bool isDrawHitShapes();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) override;

    // Engine use: refresh bone transforms, bounding box, content size and anchor
    // after the bone poses changed.
    void updateBones();

    // For an actor that sleeps out of sight: the movement's clock runs on and
    // its events still come, but no pose is worked out. On thawing, the bones
    // take the pose of where the clock stands, exactly as if they had followed
    // it, so what touches (the hit bones) is the same either way.
    void setPoseFrozen(bool frozen);
    bool isPoseFrozen() const { return poseFrozen_; }

protected:
    Armature() = default;
    bool initWithData(std::shared_ptr<const ArmatureData> data);

private:
    std::shared_ptr<const ArmatureData> data_;
    std::vector<RefPtr<Bone>> bones_;
    std::vector<Bone*> drawOrder_;
    std::map<std::string, Bone*> boneDic_;
    RefPtr<ArmatureAnimation> animation_;
    RectF skeletonBox_;
    Vec2f skeletonOffset_;   // where the skeleton origin lies in node space
    bool poseFrozen_ = false;
};

}  // namespace engine
