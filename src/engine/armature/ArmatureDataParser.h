// Reads the armature XML schema (docs/formats.md) into ArmatureData. Pure:
// no files and no sprite frames are touched, so it can be fed any text.
#pragma once

#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

class ArmatureDataParser {
public:
    // Limits that keep a hostile file from costing unbounded memory or time.
    static constexpr int kMaxBones = 1024;
    static constexpr int kMaxDisplaysPerBone = 256;
    static constexpr int kMaxMovements = 1024;
    static constexpr int kMaxDuration = 36000;        // ten minutes at 60 fps
    static constexpr float kMaxCoordinate = 1.0e6f;   // positions and rotations
    static constexpr float kMaxScale = 1.0e4f;
    static constexpr size_t kMaxTextBytes = 32u << 20;

    // Answers the armature, or nullptr with the reason in *error (if given).
    // fileName only goes into ArmatureData::sourceFile.
    static std::shared_ptr<ArmatureData> parse(const std::string& xmlText, const std::string& fileName,
                                               std::string* error);
};

}  // namespace engine
