// An armature as the generator builds it: bones with their pictures,
// movements with keyframes, written as the XML of docs/formats.md
// ("Armature"), and posed and drawn here for the contact sheet with the same
// rules as the engine (keys are absolute; what a key leaves out is the bone's
// setup; linear tweens; rotation clockwise; displays in bone space).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "SpriteSheet.h"

namespace contentgen {

struct KeyValues {
    std::optional<float> x = {}, y = {}, rotation = {}, scaleX = {}, scaleY = {}, opacity = {};
    std::optional<int> display = {};
    bool tween = true;
};

struct RigDisplay {
    std::string frame;
    float x = 0, y = 0;
};

struct RigBone {
    std::string name, parent;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int z = 0;
    int display = 0;   // shown in the setup; -1 hides the bone
    std::vector<RigDisplay> displays;
};

struct RigKey {
    int frame = 0;
    KeyValues v;
};

struct RigTrack {
    std::string bone;
    std::vector<RigKey> keys;
};

struct RigMovement {
    std::string name;
    int duration = 1;
    bool loop = true;
    std::vector<RigTrack> tracks;

    RigMovement& key(const std::string& bone, int frame, KeyValues v);
    // Keys from f(t), t = 0, 1/steps, ... (and t = 1 again at the end of a
    // loop, so it closes without a jump).
    RigMovement& sampled(const std::string& bone, int steps, const std::function<KeyValues(float t)>& f);
};

// A bone's pose at one moment, relative to its parent.
struct BoneState {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
    int display = -1;
};

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

class Rig {
public:
    explicit Rig(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Adds a picture as the frame "NAME/part.png" and answers that name.
    std::string picture(const std::string& part, Canvas c);
    // Bones are added parents first.
    RigBone& bone(const std::string& name, const std::string& parent, float x, float y, int z);
    RigBone* findBone(const std::string& name);
    const RigBone* findBone(const std::string& name) const;
    // Adds a picture and shows it on a bone, its centre moved by (dx, dy).
    void show(const std::string& bone, const std::string& part, const Canvas& c, float dx = 0, float dy = 0);
    // The hit shape bone "cN": a w x h box centred at (x, y) in its parent's space.
    void hitBox(int n, const std::string& parent, float x, float y, float w, float h);
    RigMovement& movement(const std::string& name, int duration, bool loop);

    const std::vector<RigBone>& bones() const { return bones_; }
    const std::vector<RigMovement>& movements() const { return movements_; }
    const RigMovement* findMovement(const std::string& name) const;
    SpriteSheet& sheet() { return sheet_; }
    const SpriteSheet& sheet() const { return sheet_; }

    std::string xml() const;

    // Pose of every bone at a frame of a movement (nullptr: the setup).
    std::vector<BoneState> pose(const RigMovement* m, float frame) const;
    // Box of the visible displays in skeleton space (hit shapes left out, as the engine does).
    Box bounds(const std::vector<BoneState>& pose) const;
    // Box of the hit shape displays in skeleton space; false when there are none.
    bool hitBounds(const std::vector<BoneState>& pose, Box& out) const;
    // Draws a pose with the skeleton origin at (ox, oy) of the canvas and scale s.
    void draw(Canvas& c, const std::vector<BoneState>& pose, float ox, float oy, float s, bool hitShapes,
              float opacity = 1.0f) const;
    // A picture of one pose scaled to fit maxSide (the box of the visible displays).
    Canvas snapshot(const RigMovement* m, float frame, float maxSide) const;

private:
    std::vector<Affine> worldTransforms(const std::vector<BoneState>& pose) const;
    static bool isHitShape(const std::string& bone);

    std::string name_;
    std::vector<RigBone> bones_;
    std::vector<RigMovement> movements_;
    SpriteSheet sheet_;
};

}  // namespace contentgen
