// The content update: probe the game's server by its numeric address, pick
// the shipped manifest that reaches it the way that worked, and let the asset
// manager fetch what changed into the writable folder + "assets". Every step
// and event is reported to analytics. Started by --update-assets.
#pragma once

#include <string>

#include "engine/Events.h"
#include "engine/Ref.h"
#include "engine/net/AssetsManager.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class AssetsStub {
public:
    static AssetsStub* getInstance();

    void updateHostAndAssets();
    void onIpHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void updateAssetsWithManifest(std::string manifest);
    void refreshAssetVersion();
    void onLoadEnd();

    // The probe or the update is still under way.
    bool isBusy() const;
    // How the last update ended: installed or already up to date, or not.
    bool succeeded() const { return succeeded_; }
    // The folder updates go to: the writable folder + "assets".
    static std::string storagePath();
    // The name the analytics report gives an event code ("" for progress).
    static std::string codeName(engine::AssetsManager::EventCode code);
    // Tests: back to the state of a new run.
    void resetForTests();

    // --- fields, in declaration order ---------------------------------------
    engine::RefPtr<engine::AssetsManager> assetsManager;
    engine::RefPtr<engine::EventListenerCustom> eventListener;
    std::string version;

private:
    AssetsStub() = default;
    void onEvent(const engine::AssetsManager::Event& event);

    bool probing_ = false;
    bool succeeded_ = false;
};
