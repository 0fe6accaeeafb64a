/*
 * Registers armatures by name and loads what they need from disk. addArmatureFileInfo resolves the
 * paths, puts the sheet into the shared sprite-frame cache, parses the skeleton and looks up its
 * frame names in that cache before it stores anything. One map holds the data by armature name,
 * the other remembers which XML gave which name, so a repeated call can return early.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/armature/ArmatureDataParser.h"

namespace engine {
namespace {

bool failWith(const std::string& file, const std::string& reason) {
    logMessage(LogLevel::Warning, "armature file %s: %s", file.c_str(), reason.c_str());
    return false;
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return &instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& texturePath, const std::string& plistPath,
                                              const std::string& xmlPath) {
    FileUtils* files = FileUtils::getInstance();
    std::string xmlFull = files->fullPathForFilename(xmlPath);
    if (xmlFull.empty()) return failWith(xmlPath, "not found");
    if (armatureOfFile_.count(xmlFull) && armatures_.count(armatureOfFile_[xmlFull])) return true;
    if (files->fullPathForFilename(texturePath).empty()) return failWith(texturePath, "not found");
    if (files->fullPathForFilename(plistPath).empty()) return failWith(plistPath, "not found");

    // The sheet is bound to the texture given here, whatever its metadata
    // says; the caches name the file and the fault when either is bad.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Only a sheet that this call loaded is taken out again on failure; one that was there before
    // may be in use elsewhere.
    bool sheetWasLoaded = frames->isSpriteFramesWithFileLoaded(plistPath);
    if (!sheetWasLoaded && !frames->addSpriteFramesWithFile(plistPath, texturePath)) return false;

    auto undoSheet = [&] {
        if (!sheetWasLoaded) frames->removeSpriteFramesFromFile(plistPath);
        return false;
    };
    std::optional<std::string> text = files->getStringFromFile(xmlFull);
    if (!text) {
        failWith(xmlPath, "cannot be read");
        return undoSheet();
    }
    std::string error;
    std::shared_ptr<ArmatureData> data = ArmatureDataParser::parse(*text, xmlPath, &error);
    if (!data) {
        failWith(xmlPath, error);
        return undoSheet();
    }
    for (const BoneData& bone : data->bones) {
        for (const DisplayData& d : bone.displays) {
            if (!frames->getSpriteFrameByName(d.frameName)) {
                failWith(xmlPath, "bone \"" + bone.name + "\": sprite frame \"" + d.frameName + "\" is not in " +
                                      plistPath);
                return undoSheet();
            }
        }
    }
    // The name is read before the next line moves data away. Nothing is stored until every check
    // has passed, so a failed call leaves both maps as they were.
    armatureOfFile_[xmlFull] = data->name;
    addArmatureData(std::move(data));
    return true;
}

void ArmatureDataManager::addArmatureData(std::shared_ptr<const ArmatureData> data) {
    if (!data) return;
    std::string name = data->name;
    armatures_[name] = std::move(data);
}

// The shared pointer keeps the data alive for its holder after the armature is removed or replaced
// here.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataManager::removeArmatureData(const std::string& name) {
    armatures_.erase(name);
    // The paths that gave this name go too. A leftover path would make addArmatureFileInfo skip
    // its file once another file had registered the same name.
    std::erase_if(armatureOfFile_, [&](const auto& kv) { return kv.second == name; });
}

void ArmatureDataManager::removeAll() {
    armatures_.clear();
    armatureOfFile_.clear();
}

}  // namespace engine
