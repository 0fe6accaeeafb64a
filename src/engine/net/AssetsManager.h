// Updates content files from a web server by manifest (see Manifest.h).
//
// The local manifest is the one shipped with the content, or the one an
// earlier update installed when that is newer; its URLs are always those of
// the shipped manifest, which the game chose, so a downloaded manifest can
// never send the game to another server. update() fetches the remote
// version file and, if the version differs, the remote manifest; every asset
// whose hash differs from what is already here is downloaded into a new set
// folder under the storage folder and checked for its size and hash before
// it counts. Unchanged files of the current set are linked in. Only when every
// file has arrived whole is the new local manifest written, last and
// atomically, naming the new set; an update that fails or is cut off leaves
// the manifest and the current set as they were. The game puts the installed
// set (installedFolder) before its shipped content in the search paths.
//
// Progress and outcome go out as a custom event named getEventName(), whose
// user data is an AssetsManager::Event.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/net/Manifest.h"

namespace engine {

class Downloader;

class AssetsManager : public Ref {
public:
    enum class EventCode {
        ERROR_NO_LOCAL_MANIFEST = 0,
        ERROR_DOWNLOAD_MANIFEST = 1,
        ERROR_PARSE_MANIFEST = 2,
        NEW_VERSION_FOUND = 3,
        ALREADY_UP_TO_DATE = 4,
        UPDATE_PROGRESSION = 5,
        ASSET_UPDATED = 6,
        ERROR_UPDATING = 7,
        UPDATE_FINISHED = 8,
        UPDATE_FAILED = 9,
        ERROR_DECOMPRESS = 10,
    };
    struct Event {
        EventCode code;
        std::string message;   // what happened, in words
        std::string assetId;   // the asset's path, for the events of one file
        float percent = 0;     // files done of files to fetch, 0..100
    };

    // The installed manifest's file name inside the storage folder.
    static constexpr const char* kInstalledManifest = "project.manifest";

    // manifestFile: the shipped manifest, found through the search paths.
    // storagePath: the folder updates go to (created when needed).
    // urlVariables fill the "{NAME}" placeholders of the manifests' URLs.
    static RefPtr<AssetsManager> create(const std::string& manifestFile, const std::string& storagePath,
                                        std::map<std::string, std::string> urlVariables = {});
    ~AssetsManager() override;

    bool isLocalManifestLoaded() const { return local_.has_value(); }
    const Manifest* getLocalManifest() const { return local_ ? &*local_ : nullptr; }
    const std::string& getEventName() const { return eventName_; }
    const std::string& getStoragePath() const { return storage_; }
    bool isUpdating() const { return state_ != State::Idle; }

    void update();

    // The folder of the set an update installed under storagePath, when its
    // manifest is sound and newer than shippedVersion (an empty one counts as
    // older than any); "" otherwise.
    static std::string installedFolder(const std::string& storagePath, const std::string& shippedVersion);

private:
    enum class State { Idle, Version, Manifest, Assets };
    AssetsManager() = default;
    bool init(const std::string& manifestFile, const std::string& storagePath,
              std::map<std::string, std::string> urlVariables);

    void emit(EventCode code, const std::string& message, const std::string& assetId = "", float percent = 0);
    void fetchManifest();
    void versionArrived(const std::string& path);
    void manifestArrived(const std::string& path);
    void planAssets(Manifest remote);
    void startNextDownloads();
    void assetArrived(const std::string& path);
    void assetFailed(const std::string& path, const std::string& why);
    void finishIfDone();
    void removeStaleSets() const;
    std::string url(const std::string& raw) const;

    std::string eventName_;
    std::string storage_;   // ends with '/'
    std::map<std::string, std::string> variables_;
    std::optional<Manifest> shipped_;
    std::optional<Manifest> installed_;
    std::optional<Manifest> local_;   // what is in use: installed when newer, else shipped
    std::optional<Manifest> remote_;

    State state_ = State::Idle;
    std::shared_ptr<Downloader> downloader_;
    std::string newSet_;                 // folder name of the set being made
    std::deque<const ManifestAsset*> toFetch_;
    std::map<std::string, const ManifestAsset*> fetching_;   // by storage path
    size_t fetchTotal_ = 0, fetchDone_ = 0;
    std::vector<std::string> failures_;
};

}  // namespace engine
