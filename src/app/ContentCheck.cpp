/*
 * Builds the list of required files from fixed names and the armature lists in Constants.h, then
 * looks for each in the content folder, in list order.
 */
#include "app/ContentCheck.h"

#include <filesystem>
#include <system_error>

#include "app/Constants.h"

std::vector<std::string> ContentCheck::requiredFiles() {
    std::vector<std::string> files = {kGameFontFile, "images.plist", "images.pvr.ccz",
                                      "res/pics.plist", "res/pics.pvr.ccz"};
    for (const char* layout : {"AddBloodNode", "BeginNode", "BossHpNode", "ConNode", "LevelItemNode", "PauseNode",
                               "PreNode", "RateNode", "ReviveNode", "StageNode", "TopLeftHudNode", "TopRightHudNode"})
        files.push_back(std::string("node/") + layout + ".csb");
    // Three files per armature: "hero" adds armatures/hero.xml, .plist and .pvr.ccz.
    auto addArmature = [&files](const std::string& name) {
        for (const char* part : {".xml", ".plist", ".pvr.ccz"}) files.push_back("armatures/" + name + part);
    };
    for (const auto& name : kArmatureNames) addArmature(name);
    for (const auto& name : kDerivedArmatureNames) addArmature(name);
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
