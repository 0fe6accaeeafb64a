/*
 * Builds a node from shared armature data, keeps its size and anchor fitted to the bones shown,
 * and draws them by z. The update turns seconds into frames for the animation, which poses the
 * bones and then calls updateBones for new transforms and a new box. bones_ holds the references,
 * parents first; the draw list and the name map only borrow pointers from it.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/armature/ArmatureDataManager.h"

namespace engine {
namespace {

bool gDrawHitShapes = false;

}  // namespace

RefPtr<Armature> Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        logMessage(LogLevel::Warning, "armature \"%s\": not registered", name.c_str());
        return nullptr;
    }
    return createWithData(std::move(data));
}

RefPtr<Armature> Armature::createWithData(std::shared_ptr<const ArmatureData> data) {
    if (!data) return nullptr;
    RefPtr<Armature> a(new Armature());
    if (!a->initWithData(std::move(data))) return nullptr;
    return a;
}

// The animation is reference counted and can outlive this node, so its back pointer is cleared
// here. animation_ is still null when initWithData failed early.
Armature::~Armature() {
    if (animation_) animation_->detach();
}

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data) {
    if (!Node::init()) return false;
    // Held for the node's life, since the animation keeps a raw pointer to a movement inside this
    // data.
    data_ = std::move(data);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    bones_.reserve(data_->bones.size());
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const BoneData& bd = data_->bones[i];
        std::vector<RefPtr<SpriteFrame>> frames;
        for (const DisplayData& d : bd.displays) {
            RefPtr<SpriteFrame> f = cache->getSpriteFrameByName(d.frameName);
            if (!f) {
                logMessage(LogLevel::Warning, "armature \"%s\" (%s): bone \"%s\": unknown sprite frame \"%s\"",
                           data_->name.c_str(), data_->sourceFile.c_str(), bd.name.c_str(), d.frameName.c_str());
                return false;
            }
            frames.push_back(std::move(f));
        }
        RefPtr<Bone> bone = Bone::create(this, bd, int(i), std::move(frames));
        // Parents come first in the data, so the parent bone already exists.
        if (bd.parent >= 0 && bd.parent < int(i)) bone->setParentBone(bones_[size_t(bd.parent)].get());
        boneDic_[bd.name] = bone.get();
        bones_.push_back(std::move(bone));
    }
    drawOrder_.reserve(bones_.size());
    for (auto& b : bones_) drawOrder_.push_back(b.get());
    // bones_ runs parents first, which need not be file order, so ties go by fileOrder. Bones with
    // (z, fileOrder) of (0, 3), (0, 1) and (-1, 5) are drawn as (-1, 5), (0, 1), (0, 3).
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const Bone* a, const Bone* b) {
        const BoneData& da = a->getBoneData();
        const BoneData& db = b->getBoneData();
        return da.z != db.z ? da.z < db.z : da.fileOrder < db.fileOrder;
    });
    setName(data_->name);
    animation_ = ArmatureAnimation::create(this);
    updateBones();
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = boneDic_.find(name);
    return it == boneDic_.end() ? nullptr : it->second;
}

AffineTransform Armature::getSkeletonToNodeTransform() const {
    return {1, 0, 0, 1, skeletonOffset_.x, skeletonOffset_.y};
}

void Armature::setDrawHitShapes(bool on) { gDrawHitShapes = on; }

bool Armature::isDrawHitShapes() { return gDrawHitShapes; }

// One pass is enough because a parent stands before its children in bones_. Hit shapes get their
// transform here too but stay out of the box.
void Armature::updateBones() {
    bool any = false;
    RectF box;
    for (auto& b : bones_) {
        b->updateSkeletonTransform();
        if (b->isHitShape() || !b->hasDisplay()) continue;
        RectF r = b->getDisplayBoundingBox();
        // Absurd nested scales can overflow; such a bone cannot be placed at all.
        if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
            !std::isfinite(r.size.height))
            continue;
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    skeletonBox_ = box;
    // Anchor at the skeleton origin, so the feet stay at the node's position
    // whatever the box does from frame to frame.
    float w = box.size.width, h = box.size.height;
    // A box from (-20, -5) sized 80 x 100 gives the anchor (0.25, 0.05) and below the offset (20,
    // 5). The anchor leaves 0..1 when the box does not contain the origin: x from 10, width 40,
    // gives -0.25.
    Vec2f anchor(w > 0.0f ? -box.origin.x / w : 0.0f, h > 0.0f ? -box.origin.y / h : 0.0f);
    // Finite boxes can still overflow in the union or in the division by a tiny size; the node
    // then falls back to an empty box at its position.
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(w) || !std::isfinite(h)) {
        box = {};
        anchor = {};
        w = h = 0.0f;
        skeletonBox_ = box;
    }
    Node::setContentSize(box.size);
    Node::setAnchorPoint(anchor);
    skeletonOffset_ = {anchor.x * w, anchor.y * h};
}

void Armature::setPoseFrozen(bool frozen) {
    if (frozen == poseFrozen_) return;
    poseFrozen_ = frozen;
    if (!frozen && animation_) animation_->refreshPose();
}

// The update is scheduled from enter to exit, so this node does not move the movement's clock
// while it is out of the scene.
void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    if (!animation_ || !std::isfinite(dt) || dt <= 0.0f) return;
    // A step of 1/60 s is one frame exactly, without float drift.
    double frames = double(dt) * 60.0;
    // A float dt of 1/60 gives about 1.00000005 and snaps to 1; a dt of 0.02 gives 1.2 and stays
    // fractional.
    double whole = std::round(frames);
    if (std::fabs(frames - whole) < 1e-3) frames = whole;
    RefPtr<Armature> keepAlive(this);   // a movement callback may remove the armature
    animation_->advance(frames);
}

void Armature::draw(Renderer& renderer, const DrawState& state) {
    AffineTransform toWorld = state.world * getSkeletonToNodeTransform();
    bool hitShapes = gDrawHitShapes;
    for (const Bone* b : drawOrder_) {
        if (b->isHitShape() && !hitShapes) continue;
        b->draw(renderer, toWorld, state.color, state.opacity);
    }
}

}  // namespace engine
