/*
 * Brings downloaded content up to a newer version in a fresh set-N folder beside the one in use. A
 * run goes from the short version file to the full manifest to the assets that differ, driven by
 * the downloader's callbacks, with state_ holding the current step. Waiting assets sit in toFetch_
 * and running ones in fetching_; each arrival or failure starts more downloads and then checks
 * whether both are empty. Writing the installed manifest switches to the new set, so a run that
 * fails earlier leaves the old one in force. Progress and results go out as custom events under a
 * name unique to the manager.
 */
#include "engine/net/AssetsManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/net/Downloader.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
constexpr int kParallelDownloads = 4;
constexpr int64_t kMaxVersionFileSize = 1 << 20;
// setNumber relies on this being four characters long.
const char* const kSetPrefix = "set-";
const char* const kVersionDownload = ".version.download";
const char* const kManifestDownload = ".manifest.download";
// The identifiers tell the shared callbacks which step a finished or failed download belongs to.
const char* const kVersionId = "version";
const char* const kManifestId = "manifest";
const char* const kAssetId = "asset";

// "set-N" with N a whole number; 0 for anything else.
long setNumber(const std::string& folder) {
    // "set-12" gives 12; "set-", "set-1a" and "set-0" give 0, so callers can read 0 as "not a set
    // folder".
    if (folder.rfind(kSetPrefix, 0) != 0 || folder.size() == 4 || folder.size() > 14) return 0;
    long n = 0;
    for (char c : folder.substr(4)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<Manifest> installedManifest(const std::string& storage) {
    std::string error;
    auto m = Manifest::load(storage + AssetsManager::kInstalledManifest, &error);
    // The folder name comes from a file and is joined to the storage path, so it must have the
    // set-N form, and the folder must still exist. Otherwise the callers act as if nothing were
    // installed.
    if (!m || setNumber(m->folder) == 0) return std::nullopt;
    std::error_code ec;
    if (!fs::is_directory(storage + m->folder, ec)) return std::nullopt;
    return m;
}

uint64_t nextManagerId() {
    static uint64_t id = 0;
    return ++id;
}
}  // namespace

RefPtr<AssetsManager> AssetsManager::create(const std::string& manifestFile, const std::string& storagePath,
                                            std::map<std::string, std::string> urlVariables) {
    RefPtr<AssetsManager> m(new AssetsManager());
    // A failed init still yields a manager, one without a local manifest; its update() then
    // reports ERROR_NO_LOCAL_MANIFEST.
    m->init(manifestFile, storagePath, std::move(urlVariables));
    return m;
}

bool AssetsManager::init(const std::string& manifestFile, const std::string& storagePath,
                         std::map<std::string, std::string> urlVariables) {
    eventName_ = "__assets_manager_" + std::to_string(nextManagerId());
    // Paths are built by plain joining, so the storage path must end in a slash. An empty one
    // stays empty.
    storage_ = storagePath.empty() || storagePath.back() == '/' ? storagePath : storagePath + "/";
    variables_ = std::move(urlVariables);
    const std::string path = FileUtils::getInstance()->fullPathForFilename(manifestFile);
    std::string error;
    if (!path.empty()) shipped_ = Manifest::load(path, &error);
    if (!shipped_) {
        logMessage(LogLevel::Warning, "asset update: the manifest %s %s", manifestFile.c_str(),
                   path.empty() ? "is not in the content" : ("is not usable: " + error).c_str());
        return false;
    }
    installed_ = installedManifest(storage_);
    // Installed content counts only when strictly newer. If the game ships 1.3 over an installed
    // 1.2, the shipped content is used and installed_ is cleared, so planAssets takes nothing from
    // the old set.
    if (installed_ && Manifest::compareVersions(installed_->version, shipped_->version) > 0) {
        local_ = *installed_;
    } else {
        installed_.reset();
        local_ = *shipped_;
    }
    // Where to look is always the shipped manifest's say: the game picked it.
    local_->packageUrl = shipped_->packageUrl;
    local_->remoteManifestUrl = shipped_->remoteManifestUrl;
    local_->remoteVersionUrl = shipped_->remoteVersionUrl;
    return true;
}

AssetsManager::~AssetsManager() = default;

std::string AssetsManager::installedFolder(const std::string& storagePath, const std::string& shippedVersion) {
    const std::string storage = storagePath.empty() || storagePath.back() == '/' ? storagePath : storagePath + "/";
    auto m = installedManifest(storage);
    // An equal version counts as shipped, the same rule as in init; an empty shippedVersion skips
    // the comparison. The empty answer means there is no installed folder to use.
    if (!m || (!shippedVersion.empty() && Manifest::compareVersions(m->version, shippedVersion) <= 0)) return "";
    return storage + m->folder;
}

std::string AssetsManager::url(const std::string& raw) const { return Manifest::expand(raw, variables_); }

void AssetsManager::emit(EventCode code, const std::string& message, const std::string& assetId, float percent) {
    // The event lives on the stack, so listeners must copy what they need after the call. The
    // extra reference keeps the manager alive through the dispatch even if a listener lets go of
    // the last other one.
    Event event{code, message, assetId, percent};
    RefPtr<AssetsManager> keep(this);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName_, &event);
}

void AssetsManager::update() {
    if (!local_) {
        emit(EventCode::ERROR_NO_LOCAL_MANIFEST, "no local manifest");
        return;
    }
    // A call during a running update does nothing.
    if (state_ != State::Idle) return;
    std::error_code ec;
    fs::create_directories(storage_, ec);
    // Runs only while idle, before a new set is begun, so it cannot delete a set that is still
    // being filled.
    removeStaleSets();
    downloader_ = std::make_shared<Downloader>();
    // For assets the storage path is also the key in fetching_, which is how a finished task finds
    // its manifest entry.
    downloader_->onFileTaskSuccess = [this](const DownloadTask& task) {
        if (task.identifier == kVersionId) versionArrived(task.storagePath);
        else if (task.identifier == kManifestId) manifestArrived(task.storagePath);
        else assetArrived(task.storagePath);
    };
    downloader_->onTaskError = [this](const DownloadTask& task, int, int, const std::string& why) {
        if (task.identifier == kVersionId) {
            fetchManifest();   // without the short answer, the whole manifest says
        } else if (task.identifier == kManifestId) {
            // Idle is set before the event, so a listener that calls update() from it is not
            // turned back by the state check.
            state_ = State::Idle;
            emit(EventCode::ERROR_DOWNLOAD_MANIFEST, url(local_->remoteManifestUrl) + ": " + why);
        } else {
            assetFailed(task.storagePath, why);
        }
    };
    if (local_->remoteVersionUrl.empty()) {
        fetchManifest();
        return;
    }
    state_ = State::Version;
    downloader_->setMaxFileSize(kMaxVersionFileSize);
    downloader_->createDownloadFileTask(url(local_->remoteVersionUrl), storage_ + kVersionDownload, kVersionId);
}

// Reached when there is no version URL, when the version file did not arrive, and when it was
// unreadable or named a newer version.
void AssetsManager::fetchManifest() {
    state_ = State::Manifest;
    downloader_->setMaxFileSize(Manifest::kMaxManifestSize);
    downloader_->createDownloadFileTask(url(local_->remoteManifestUrl), storage_ + kManifestDownload, kManifestId);
}

void AssetsManager::versionArrived(const std::string& path) {
    std::string error;
    auto remote = Manifest::load(path, &error);
    std::error_code ec;
    fs::remove(path, ec);
    // Only a readable version that is not newer ends the run here: with 1.4 in use, 1.4 and 1.3
    // stop and 1.5 goes on. An older remote never replaces newer content.
    if (remote && Manifest::compareVersions(remote->version, local_->version) <= 0) {
        state_ = State::Idle;
        emit(EventCode::ALREADY_UP_TO_DATE, "version " + local_->version);
        return;
    }
    fetchManifest();
}

void AssetsManager::manifestArrived(const std::string& path) {
    std::string error;
    auto remote = Manifest::load(path, &error);
    std::error_code ec;
    fs::remove(path, ec);
    if (!remote) {
        state_ = State::Idle;
        emit(EventCode::ERROR_PARSE_MANIFEST, url(local_->remoteManifestUrl) + ": " + error);
        return;
    }
    // Checked again because the version step may have been skipped or failed, or may not agree
    // with the full manifest.
    if (Manifest::compareVersions(remote->version, local_->version) <= 0) {
        state_ = State::Idle;
        emit(EventCode::ALREADY_UP_TO_DATE, "version " + local_->version);
        return;
    }
    emit(EventCode::NEW_VERSION_FOUND, "version " + remote->version);
    planAssets(std::move(*remote));
}

// Each asset of the new version: kept from the current set (linked in),
// served by the shipped content, or fetched.
void AssetsManager::planAssets(Manifest remote) {
    // Stored before anything is queued: toFetch_ and fetching_ hold pointers into remote_->assets,
    // so remote_ must not change until both are empty.
    remote_ = std::move(remote);
    state_ = State::Assets;
    // The new set takes the next number: set-3 is followed by set-4, and with nothing installed
    // the first is set-1.
    const long current = installed_ ? setNumber(installed_->folder) : 0;
    newSet_ = kSetPrefix + std::to_string(current + 1);
    const std::string setDir = storage_ + newSet_ + "/";
    std::error_code ec;
    fs::remove_all(setDir, ec);
    fs::create_directories(setDir, ec);
    int64_t largest = 0;
    for (const ManifestAsset& a : remote_->assets) {
        if (installed_) {
            const ManifestAsset* had = installed_->find(a.path);
            const std::string old = storage_ + installed_->folder + "/" + a.path;
            // The file must really be in the old set. An asset can be listed in the installed
            // manifest yet have no file there, because the shipped content serves it; it then
            // falls through to the check below.
            if (had && had->sha256 == a.sha256 && fs::is_regular_file(old, ec)) {
                fs::create_directories(fs::path(setDir + a.path).parent_path(), ec);
                // A hard link costs no copy and outlives the removal of the old set. Both names
                // share the same data, so a file in a set must not be edited in place. Where
                // linking fails the file is copied, and if that fails too the asset goes on to the
                // checks below.
                fs::create_hard_link(old, setDir + a.path, ec);
                if (ec) fs::copy_file(old, setDir + a.path, fs::copy_options::overwrite_existing, ec);
                if (!ec) continue;
            }
        }
        const ManifestAsset* shipped = shipped_->find(a.path);
        if (shipped && shipped->sha256 == a.sha256 && shipped->size == a.size) continue;
        toFetch_.push_back(&a);
        largest = std::max(largest, a.size);
    }
    // Fixed now because toFetch_ drains; it is the divisor for the progress figure. Kept and
    // shipped assets are not counted.
    fetchTotal_ = toFetch_.size();
    fetchDone_ = 0;
    // One limit covers all the downloads, so it follows the largest asset; assetArrived checks the
    // exact size of each.
    downloader_->setMaxFileSize(largest + 1);
    startNextDownloads();
    // With nothing to fetch no callback will come, so the run has to be finished from here.
    finishIfDone();
}

void AssetsManager::startNextDownloads() {
    while (!toFetch_.empty() && int(fetching_.size()) < kParallelDownloads) {
        const ManifestAsset* a = toFetch_.front();
        toFetch_.pop_front();
        const std::string target = storage_ + newSet_ + "/" + a->path;
        // Entered before the task is created, because assetArrived and assetFailed ignore a path
        // that is not in the map.
        fetching_[target] = a;
        // From where the shipped manifest says, never where a reply says: the
        // remote manifest's own URLs could point anywhere.
        downloader_->createDownloadFileTask(url(local_->packageUrl) + Manifest::urlPath(a->path), target, kAssetId);
    }
}

void AssetsManager::assetArrived(const std::string& path) {
    auto it = fetching_.find(path);
    if (it == fetching_.end()) return;
    const ManifestAsset* a = it->second;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // The cheap size test comes before hashing. The entry stays in fetching_ until both tests
    // pass, since assetFailed needs to find it there.
    if (ec || int64_t(size) != a->size) {
        assetFailed(path, "its size is not the " + std::to_string(a->size) + " bytes of the manifest");
        return;
    }
    if (Manifest::sha256OfFile(path) != a->sha256) {
        assetFailed(path, "its SHA-256 does not match the manifest");
        return;
    }
    fetching_.erase(it);
    ++fetchDone_;
    emit(EventCode::ASSET_UPDATED, a->path, a->path);
    // Three of eight files give 37.5. Failed files are not counted, so a run with failures does
    // not reach 100.
    emit(EventCode::UPDATE_PROGRESSION, "progress", a->path, 100.0f * float(fetchDone_) / float(fetchTotal_));
    startNextDownloads();
    finishIfDone();
}

void AssetsManager::assetFailed(const std::string& path, const std::string& why) {
    auto it = fetching_.find(path);
    if (it == fetching_.end()) return;
    const std::string asset = it->second->path;
    fetching_.erase(it);
    std::error_code ec;
    fs::remove(path, ec);
    // One failure does not stop the run: the other assets are still fetched and reported, and
    // finishIfDone then discards the whole set.
    failures_.push_back(asset);
    emit(EventCode::ERROR_UPDATING, asset + ": " + why, asset);
    startNextDownloads();
    finishIfDone();
}

void AssetsManager::finishIfDone() {
    // The state test lets a run finish once, however many calls arrive after both containers are
    // empty.
    if (state_ != State::Assets || !toFetch_.empty() || !fetching_.empty()) return;
    state_ = State::Idle;
    std::error_code ec;
    if (!failures_.empty()) {
        // Files linked from the old set lose only their new name here; the old set keeps its own.
        fs::remove_all(storage_ + newSet_, ec);
        const std::string count = std::to_string(failures_.size());
        failures_.clear();
        emit(EventCode::UPDATE_FAILED, count + " of " + std::to_string(fetchTotal_) +
                                           " files did not arrive whole; the installed content is unchanged");
        return;
    }
    Manifest installed = *remote_;
    // The folder name ties the written manifest to its set; installedManifest looks for it at the
    // next start.
    installed.folder = newSet_;
    // The commit point: until this rename the old manifest and set stay in use.
    if (!FileUtils::getInstance()->writeStringToFile(installed.toJson(), storage_ + kInstalledManifest)) {
        fs::remove_all(storage_ + newSet_, ec);
        emit(EventCode::UPDATE_FAILED, "the new manifest could not be written; the installed content is unchanged");
        return;
    }
    installed_ = installed;
    // Copied field by field so that the URLs taken from the shipped manifest stay. The next
    // update() compares with this version and links from this set; the replaced set stays on disk
    // until then.
    local_->version = installed.version;
    local_->assets = installed.assets;
    local_->folder = installed.folder;
    emit(EventCode::UPDATE_FINISHED, "version " + installed.version);
}

// Sets no manifest names: left by an update that failed or was killed, or
// replaced by a later one. The set in use by a running game is the installed
// one, so it is never among them.
void AssetsManager::removeStaleSets() const {
    std::error_code ec;
    const std::string keep = installed_ ? installed_->folder : "";
    // The manifest on disk is read as well, because init may have cleared installed_ in favour of
    // newer shipped content, or another manager may have installed a set in the same storage. Both
    // named sets are kept.
    const auto current = installedManifest(storage_);
    for (const auto& entry : fs::directory_iterator(storage_, ec)) {
        const std::string name = entry.path().filename().string();
        // Entries not named set-N, such as the installed manifest itself, are left alone.
        if (setNumber(name) == 0 || name == keep || (current && name == current->folder)) continue;
        fs::remove_all(entry.path(), ec);
    }
}

}  // namespace engine
