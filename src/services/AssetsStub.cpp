/*
 * Runs a content update in two stages: an HTTP probe of the server's address, then an
 * AssetsManager working from the manifest that the probe's result selects. Control moves through
 * callbacks: the probe's answer starts the manager, and the manager's events come back through the
 * dispatcher to onEvent, which records the outcome. Callers poll isBusy and then read succeeded.
 */
#include "services/AssetsStub.h"

#include <cstdio>

#include "data/DataStub.h"
#include "data/Settings.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/net/HttpClient.h"

using engine::AssetsManager;

AssetsStub* AssetsStub::getInstance() {
    static AssetsStub* stub = new AssetsStub();   // never destroyed, as the game's other services
    return stub;
}

std::string AssetsStub::storagePath() { return engine::FileUtils::getInstance()->getWritablePath() + "assets"; }

void AssetsStub::updateHostAndAssets() {
    // Cleared first, so that an earlier run's success cannot be taken for this one's; only two
    // final events set it again.
    succeeded_ = false;
    auto request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl("http://" + Settings::get().serverHost + "/brolt/ip");
    request->setResponseCallback(
        [this](engine::HttpClient* client, engine::HttpResponse* response) { onIpHttpRequestCompleted(client, response); });
    // Set before the send, so that a callback arriving at once would still have the last word when
    // it clears the flag.
    probing_ = true;
    engine::HttpClient::getInstance()->send(request.get());
}

// No answer at all (nothing connected) counts as no response; an answer that
// is an HTTP error means the address is reached but not served: the host
// name is used from now on.
void AssetsStub::onIpHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    probing_ = false;
    DataStub* data = DataStub::getInstance();
    // The default for both kinds of failure. An answer with success switches to the ip manifest;
    // code 0 or an HTTP error such as 404 keeps this one, so an update is tried in every case.
    std::string manifest = "project_local.manifest";
    if (!response || response->getResponseCode() == 0) {
        data->logEvent("updateHostAndAssets", "no response", "", 1);
    } else if (response->isSucceed()) {
        manifest = "project_local_ip.manifest";
    } else {
        engine::logMessage(engine::LogLevel::Error, "response failed error buffer: %s",
                           response->getErrorBuffer().c_str());
        data->logEvent("updateHostAndAssets", "http ip request failed", response->getErrorBuffer(), 1);
        data->serverHost = Settings::get().serverHostName;
    }
    updateAssetsWithManifest(manifest);
}

// Can be called again: the manager is replaced, and the previous listener is removed before its
// handle is overwritten, since the handle is what removal needs.
void AssetsStub::updateAssetsWithManifest(std::string manifest) {
    DataStub::getInstance()->logEvent("updateAssetsWithManifest", manifest, "", 1);
    const Settings& settings = Settings::get();
    assetsManager = AssetsManager::create(manifest, storagePath(),
                                          {{"serverAddress", settings.serverHost}, {"serverName", settings.serverHostName}});
    // Gives the version of the local manifest before any download begins.
    refreshAssetVersion();
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    if (eventListener) events->removeEventListener(eventListener.get());
    eventListener.reset();
    // The listener is added before update() is called, so that events sent from inside that call
    // are heard too.
    if (assetsManager->isLocalManifestLoaded()) {
        // Fixed priority 1: a custom listener is added at it.
        eventListener = events->addCustomEventListener(assetsManager->getEventName(), [this](engine::EventCustom* e) {
            // An event without user data is ignored.
            if (auto* event = static_cast<const AssetsManager::Event*>(e->getUserData())) onEvent(*event);
        });
        assetsManager->update();
    } else {
        engine::logMessage(engine::LogLevel::Warning, "content update: the local manifest %s could not be read",
                           manifest.c_str());
        // No update is started on this path, so no event will follow; the run ends here with
        // succeeded_ untouched.
        onLoadEnd();
    }
}

// Falls back to an empty version when there is no manager or no local manifest, so the field never
// keeps the value of an earlier one.
void AssetsStub::refreshAssetVersion() {
    const engine::Manifest* local = assetsManager ? assetsManager->getLocalManifest() : nullptr;
    version = local ? local->version : "";
}

void AssetsStub::onLoadEnd() { refreshAssetVersion(); }

// Covers both stages. The probe's flag drops in the same callback that goes on to start the
// manager.
bool AssetsStub::isBusy() const { return probing_ || (assetsManager && assetsManager->isUpdating()); }

// The empty name is a signal as well as a text: onEvent drops an event that has none, which keeps
// the frequent progress events out of analytics.
std::string AssetsStub::codeName(AssetsManager::EventCode code) {
    switch (code) {
    case AssetsManager::EventCode::ERROR_NO_LOCAL_MANIFEST: return "ERROR_NO_LOCAL_MANIFEST";
    case AssetsManager::EventCode::ERROR_DOWNLOAD_MANIFEST: return "ERROR_DOWNLOAD_MANIFEST";
    case AssetsManager::EventCode::ERROR_PARSE_MANIFEST: return "ERROR_PARSE_MANIFEST";
    case AssetsManager::EventCode::NEW_VERSION_FOUND: return "NEW_VERSION_FOUND";
    case AssetsManager::EventCode::ALREADY_UP_TO_DATE: return "ALREADY_UP_TO_DATE";
    case AssetsManager::EventCode::UPDATE_PROGRESSION: return "";
    case AssetsManager::EventCode::ASSET_UPDATED: return "ASSET_UPDATED";
    case AssetsManager::EventCode::ERROR_UPDATING: return "ERROR_UPDATING";
    case AssetsManager::EventCode::UPDATE_FINISHED: return "UPDATE_FINISHED";
    case AssetsManager::EventCode::UPDATE_FAILED: return "UPDATE_FAILED";
    case AssetsManager::EventCode::ERROR_DECOMPRESS: return "ERROR_DECOMPRESS";
    }
    // Reached only by a value that no case lists; onEvent then skips it as it does progress.
    return "";
}

// Reports first, then acts on the outcome. UPDATE_FINISHED, for example, is logged under its name,
// sets succeeded_ and prints a line, while NEW_VERSION_FOUND is only logged.
void AssetsStub::onEvent(const AssetsManager::Event& event) {
    const std::string name = codeName(event.code);
    if (name.empty()) return;   // progress
    DataStub::getInstance()->logEvent("AssetsUpdate", event.message, name, 1);
    // The player hears of the outcome; the running game keeps what it loaded.
    switch (event.code) {
    case AssetsManager::EventCode::UPDATE_FINISHED:
        succeeded_ = true;
        std::printf("brolt: content updated (%s); it is used from the next start\n", event.message.c_str());
        // Flushed so that the line appears at once even when stdout goes to a pipe or a file.
        std::fflush(stdout);
        break;
    case AssetsManager::EventCode::ALREADY_UP_TO_DATE:
        succeeded_ = true;
        std::printf("brolt: content is up to date (%s)\n", event.message.c_str());
        std::fflush(stdout);
        break;
    // These leave succeeded_ as it was, which is false since updateHostAndAssets cleared it.
    case AssetsManager::EventCode::ERROR_NO_LOCAL_MANIFEST:
    case AssetsManager::EventCode::ERROR_DOWNLOAD_MANIFEST:
    case AssetsManager::EventCode::ERROR_PARSE_MANIFEST:
    case AssetsManager::EventCode::ERROR_UPDATING:
    case AssetsManager::EventCode::UPDATE_FAILED:
        engine::logMessage(engine::LogLevel::Warning, "content update: %s", event.message.c_str());
        break;
    default:
        break;
    }
}

// The single instance is never rebuilt, so each field is put back by hand; a new field with state
// needs a line here. The listener is taken off the dispatcher before its handle is dropped.
void AssetsStub::resetForTests() {
    if (eventListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(eventListener.get());
    eventListener.reset();
    assetsManager.reset();
    version.clear();
    probing_ = false;
    succeeded_ = false;
}
