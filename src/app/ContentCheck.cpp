#include "app/ContentCheck.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/Constants.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/layout/LayoutLoader.h"

namespace {

const char* const kLayouts[] = {"AddBloodNode", "BeginNode",     "BossHpNode", "ConNode",   "LevelItemNode",
                                "PauseNode",    "PreNode",       "RateNode",   "ReviveNode", "StageNode",
                                "TopLeftHudNode", "TopRightHudNode"};

std::vector<std::string> sheets() {
    std::vector<std::string> out = {"images.plist", "res/pics.plist"};
    for (const auto& theme : kMapDecorationNames) out.push_back("map_decorates/" + theme + ".plist");
    return out;
}

// The picture a sheet's frames are cut from: "x.plist" names "x.pvr.ccz".
std::string pictureOf(const std::string& sheet) {
    return sheet.substr(0, sheet.size() - std::strlen(".plist")) + ".pvr.ccz";
}

bool isMapDecoration(const std::string& sheet) { return sheet.rfind("map_decorates/", 0) == 0; }

std::vector<std::string> armatures() {
    std::vector<std::string> out(kArmatureNames.begin(), kArmatureNames.end());
    out.insert(out.end(), kDerivedArmatureNames.begin(), kDerivedArmatureNames.end());
    return out;
}

}  // namespace

std::vector<std::string> ContentCheck::requiredFiles() {
    std::vector<std::string> files = {kGameFontFile, "images.pvr.ccz", "res/pics.pvr.ccz",
                                      "tileset/map_1_changed.pvr.ccz"};
    for (const std::string& sheet : sheets()) files.push_back(sheet);
    for (const auto& theme : kMapDecorationNames) files.push_back("map_decorates/" + theme + ".pvr.ccz");
    for (const char* layout : kLayouts) files.push_back(std::string("node/") + layout + ".csb");
    for (const std::string& name : armatures())
        for (const char* part : {".xml", ".plist", ".pvr.ccz"}) files.push_back("armatures/" + name + part);
    return files;
}

std::string ContentCheck::firstMissing(const std::string& resDir) {
    for (const std::string& file : requiredFiles()) {
        std::error_code ec;
        // With an empty folder name the path would be relative to the working directory, so the
        // first file is reported at once. The error code keeps a failed lookup from throwing.
        if (resDir.empty() || !std::filesystem::is_regular_file(std::filesystem::path(resDir) / file, ec)) return file;
    }
    return {};
}

std::string ContentCheck::firstUnreadable(const std::string& resDir) {
    const std::string root = resDir + "/";
    // The loaders the game uses, on the folder's own files. What they load is
    // let go again, so that the game's own loading later (perhaps of an
    // update's files) finds the caches as it always did; the pictures stay
    // decoded in the texture cache, so nothing is decoded twice, but for the
    // map decorations: 9.6 MB each decoded and one a level, they are let go
    // too (the next one is unpacked into the memory the last one left), and
    // the screen that shows one unpacks it again.
    // The other pictures are unpacked side by side first.
    std::vector<std::string> pictures;
    for (const std::string& sheet : sheets())
        if (!isMapDecoration(sheet)) pictures.push_back(root + pictureOf(sheet));
    for (const std::string& name : armatures()) pictures.push_back(root + "armatures/" + name + ".pvr.ccz");
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->preloadPackedImages(pictures);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : sheets()) {
        if (!frames->addSpriteFramesWithFile(root + sheet)) return sheet;
        frames->removeSpriteFramesFromFile(root + sheet);
        if (isMapDecoration(sheet)) textures->removeTextureForKey(root + pictureOf(sheet));
    }
    engine::ArmatureDataManager* skeletons = engine::ArmatureDataManager::getInstance();
    for (const std::string& name : armatures()) {
        const std::string base = root + "armatures/" + name;
        const bool registered = skeletons->getArmatureData(name) != nullptr;
        if (!skeletons->addArmatureFileInfo(base + ".pvr.ccz", base + ".plist", base + ".xml"))
            return "the armature armatures/" + name;
        if (!registered) {
            skeletons->removeArmatureData(name);
            frames->removeSpriteFramesFromFile(base + ".plist");
        }
    }
    for (const char* layout : kLayouts) {
        const std::string file = std::string("node/") + layout + ".csb";
        if (!engine::LayoutLoader::createNode(root + file)) return file;
    }
    return {};
}
