/*
 * Decides at a start whether an installed content update can stand in for the shipped content.
 * folderToUse finds the update's folder and manifest, and firstUnreadable goes through the files
 * that differ from the shipped ones until it meets a problem. The answer is all or nothing: one
 * bad file turns down the whole folder.
 */
#include "services/InstalledUpdate.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/net/AssetsManager.h"
#include "services/AdsKitConfig.h"

namespace fs = std::filesystem;
using engine::Manifest;
using engine::ManifestAsset;

namespace {

const char* const kShippedManifest = "project_local.manifest";

bool endsWith(const std::string& text, const std::string& end) {
    // The size test comes first because the subtraction would wrap round for a shorter text.
    // "a.csb" with ".csb" compares from position 5 - 4 = 1.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Why the file's own reader refuses it, "" when it reads.
std::string readerRefusal(const std::string& path, const std::string& asset) {
    // Only the kit's configuration and ".csb" layouts are parsed, each under its own reader's size
    // cap; other files are judged by presence and size alone.
    std::string reason;
    if (asset == "ads_kit.json") {
        auto text = engine::JsonReader::readFile(path, AdsKitConfig::kMaxFileBytes, reason);
        return text && AdsKitConfig::parse(*text, &reason) ? "" : reason;
    }
    if (endsWith(asset, ".csb")) {
        rapidjson::Document doc;
        return engine::JsonReader::parseFile(path, engine::LayoutLoader::kMaxFileBytes, doc, reason) ? "" : reason;
    }
    return "";
}

}  // namespace

// Returns the first problem as the asset's path and a reason, or "" when there is none. Without a
// shipped manifest no file is skipped.
std::string InstalledUpdate::firstUnreadable(const std::string& folder, const Manifest& installed,
                                             const Manifest* shipped) {
    for (const ManifestAsset& a : installed.assets) {
        // Files the update left as they were are served by the shipped content.
        const ManifestAsset* same = shipped ? shipped->find(a.path) : nullptr;
        // Hash and size must both match for a file to count as unchanged.
        if (same && same->sha256 == a.sha256 && same->size == a.size) continue;
        const std::string path = folder + "/" + a.path;
        std::error_code ec;
        // An error while looking counts as missing and does not throw.
        if (!fs::is_regular_file(path, ec)) return a.path + ": missing";
        const auto size = fs::file_size(path, ec);
        // ec is tested first, because size holds no real value after a failure.
        if (ec || int64_t(size) != a.size)
            return a.path + ": " + (ec ? ec.message() : "not the " + std::to_string(a.size) + " bytes of its manifest");
        const std::string refusal = readerRefusal(path, a.path);
        if (!refusal.empty()) return a.path + ": " + refusal;
    }
    return "";
}

std::string InstalledUpdate::folderToUse(const std::string& resDir, const std::string& storagePath) {
    std::optional<Manifest> shipped;
    // The shipped manifest is optional: with no folder, or one that cannot be loaded, the version
    // passed on is empty and every installed file gets checked.
    if (!resDir.empty()) shipped = Manifest::load(resDir + "/" + kShippedManifest, nullptr);
    const std::string folder = engine::AssetsManager::installedFolder(storagePath, shipped ? shipped->version : "");
    if (folder.empty()) return "";
    // This manifest lies directly in the storage path; if it cannot be loaded, that is itself the
    // problem reported.
    auto installed = Manifest::load(storagePath + "/" + engine::AssetsManager::kInstalledManifest, nullptr);
    const std::string problem = installed ? firstUnreadable(folder, *installed, shipped ? &*shipped : nullptr)
                                          : "its manifest cannot be read";
    if (problem.empty()) return folder;
    engine::logMessage(engine::LogLevel::Warning,
                       "the content update in %s cannot be used (%s); this start uses the shipped content, "
                       "and the next update replaces it",
                       folder.c_str(), problem.c_str());
    // Nothing is deleted here; the empty result alone keeps the update out of this start.
    return "";
}
