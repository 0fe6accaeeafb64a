// The manifest of a content update: a version, where the update lives (the
// package URL that asset paths hang under, the full remote manifest, the
// small version file) and every asset with its size and SHA-256. The asset
// manager takes the URLs from the shipped manifest only.
//
//   {"version": "1.0.2",
//    "packageUrl": "http://{serverName}/brolt/36/update/",
//    "remoteManifestUrl": "http://{serverName}/brolt/36/update/project.manifest",
//    "remoteVersionUrl": "http://{serverName}/brolt/36/update/version.manifest",
//    "assets": {"levels/3.pvr.ccz": {"size": 5120, "sha256": "9f86d0..."}}}
//
// A version file is the same without "assets". URLs may hold "{NAME}"
// placeholders that the asset manager fills in from its variables.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ManifestAsset {
    std::string path;
    int64_t size = 0;
    std::string sha256;   // 64 lower-case hex digits
};

class Manifest {
public:
    static constexpr int64_t kMaxAssetSize = int64_t(512) << 20;
    static constexpr int64_t kMaxManifestSize = int64_t(8) << 20;

    std::string version;
    std::string packageUrl;
    std::string remoteManifestUrl;
    std::string remoteVersionUrl;
    std::vector<ManifestAsset> assets;   // sorted by path
    // Only in the manifest an update installed: the folder of its set of files.
    std::string folder;

    // nullopt and *error (naming the key or asset) for anything that is not a
    // manifest: a path that could leave the storage folder, a size out of
    // range, a hash that is not 64 hex digits, a field of the wrong type.
    static std::optional<Manifest> parse(const std::string& text, std::string* error);
    static std::optional<Manifest> load(const std::string& path, std::string* error);
    std::string toJson() const;

    const ManifestAsset* find(const std::string& path) const;

    // A relative path of plain names ("levels/3.pvr.ccz", "sound/Game Win.wav"):
    // letters, digits, '.', '_', '-', '+' and inner blanks between single
    // slashes, no name that starts with a dot, nothing absolute.
    static bool isSafeAssetPath(const std::string& path);
    // Dotted versions compared part by part, numbers as numbers ("1.10" >
    // "1.9"); < 0, 0 or > 0.
    static int compareVersions(const std::string& a, const std::string& b);
    // The file's SHA-256 as lower-case hex; empty when it cannot be read.
    static std::string sha256OfFile(const std::string& path);
    // An asset path as it goes into a URL (blanks and the like percent-encoded).
    static std::string urlPath(const std::string& path);
    // "{NAME}" replaced by each variable's value.
    static std::string expand(const std::string& url, const std::map<std::string, std::string>& variables);
};

}  // namespace engine
