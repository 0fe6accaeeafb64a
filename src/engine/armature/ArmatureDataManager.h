// The registry of armature data by armature name. Registering reads the
// armature's sheet into the sprite-frame cache and its skeleton XML.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // texturePath: the sheet's picture (".pvr.ccz" or ".png"), plistPath: its
    // frame list, xmlPath: the skeleton. False, with one message naming the
    // file and the reason, when any of them is missing or bad or the skeleton
    // names a frame the sheet lacks. Registering the same XML again is a no-op.
    bool addArmatureFileInfo(const std::string& texturePath, const std::string& plistPath,
                             const std::string& xmlPath);
    // Registers parsed data under its name (replacing an armature of that name).
    void addArmatureData(std::shared_ptr<const ArmatureData> data);

    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    void removeArmatureData(const std::string& name);
    // Forgets every armature (the sprite frames stay in their cache).
    void removeAll();

private:
    ArmatureDataManager() = default;

    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::map<std::string, std::string> armatureOfFile_;   // full XML path -> armature name
};

}  // namespace engine
