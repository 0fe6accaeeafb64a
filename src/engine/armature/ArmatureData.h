// The parsed form of an armature file: plain values, shared read-only by
// every armature made from it. Keyframe values are absolute (relative to the
// parent bone, like the setup pose); values a key leaves out are filled from
// the bone's setup when the file is read, so playback never looks them up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// A display: a sprite frame of the armature's sheet, centred on its bone and
// moved by (x, y) in bone space.
struct DisplayData {
    std::string frameName;
    float x = 0.0f;
    float y = 0.0f;
};

// A bone's local transform and look, relative to its parent bone.
struct BonePose {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;   // degrees, clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 255.0f;  // 0..255
    int displayIndex = -1;   // -1 hides the bone
};

struct BoneData {
    std::string name;
    std::string parentName;   // "" for a root bone
    int parent = -1;          // index into ArmatureData::bones, -1 for a root
    int z = 0;                // drawing order among bones; ties keep file order
    int fileOrder = 0;        // position of the bone in the file
    BonePose setup;
    std::vector<DisplayData> displays;
};

struct KeyFrameData {
    int frame = 0;
    bool tween = true;        // interpolate towards the next key, else hold
    BonePose pose;
};

// The keys of one bone in one movement, sorted by frame, frames distinct.
struct TrackData {
    int bone = -1;            // index into ArmatureData::bones
    std::vector<KeyFrameData> keys;
};

struct MovementData {
    std::string name;
    int duration = 1;         // frames at 60 fps
    bool loop = false;
    int blend = 0;            // default blend frames when started from another movement
    std::vector<TrackData> tracks;
    std::vector<int> trackOfBone;   // bone index -> index into tracks, -1 without a track
};

struct ArmatureData {
    std::string name;
    std::string sourceFile;   // the XML file, for messages
    // Parents come before their children, so one pass computes world transforms.
    std::vector<BoneData> bones;
    std::map<std::string, int> boneIndex;
    std::map<std::string, MovementData> movements;

    int findBone(const std::string& boneName) const {
        auto it = boneIndex.find(boneName);
        return it == boneIndex.end() ? -1 : it->second;
    }
    const MovementData* findMovement(const std::string& movementName) const {
        auto it = movements.find(movementName);
        return it == movements.end() ? nullptr : &it->second;
    }
};

}  // namespace engine
