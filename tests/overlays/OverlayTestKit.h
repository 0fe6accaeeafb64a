// Shared set-up of the overlay tests: an empty store in a temp folder, the
// shipped content on the search paths, a fresh DataStub, a running scene, a
// recorder of the sound effects asked for, the frame trace, an ads kit whose
// answers the test chooses, and taps on named buttons.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataStub.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Widget.h"
#include "services/AdsKit.h"
#include "services/InterstitialListener.h"
#include "services/RewardedVideoListener.h"
#include "services/UrlOpener.h"
#include "kit/SoundRecorder.h"
#include "kit/Taps.h"
#include "kit/TestKit.h"

namespace overlaytest {

using testkit::runFrames;

using namespace engine;

// Ad networks for tests: "ready" as told, and a record of what they were asked.
struct ScriptedAds {
    // Read on every getStatus call, so a test can flip it in the middle of a run. It starts false:
    // no video is on offer until a test says so.
    bool videoReady = false;
    bool interstitialLoaded = false;
    std::vector<std::string> calls;
    RewardedVideoListener* videoListener = nullptr;

    // As a network does when a video has played to its end.
    void notifyVideoFinished(const std::string& zone) {
        // The listener runs inside this call, so a test can check the outcome at once, without
        // running a frame.
        if (videoListener) videoListener->onAdColonyFinished({zone});
    }
};

// Keeps only a reference to the test's ScriptedAds: the kit takes ownership of this object, yet
// the test can still steer its answers and read its calls. The ScriptedAds must outlive it.
class ScriptedInterstitials : public InterstitialService {
public:
    explicit ScriptedInterstitials(ScriptedAds& ads) : ads_(ads) {}
    void init() override {}
    void setListener(InterstitialListener*) override {}
    void cache(const std::string& placement) override { ads_.calls.push_back("cache:" + placement); }
    // The question is recorded whatever the answer, so a test can also prove that nothing was
    // asked.
    bool isAvailable(const std::string& placement) override {
        ads_.calls.push_back("available?" + placement);
        return ads_.interstitialLoaded;
    }
    void show(const std::string& placement) override { ads_.calls.push_back("show:" + placement); }

private:
    ScriptedAds& ads_;
};

class ScriptedVideos : public RewardedVideoService {
public:
    explicit ScriptedVideos(ScriptedAds& ads) : ads_(ads) {}
    void init() override {}
    void setListener(RewardedVideoListener* listener) override { ads_.videoListener = listener; }
    int getStatus(const std::string& zone) override {
        ads_.calls.push_back("ready?" + zone);
        return ads_.videoReady ? kZoneActive : kZoneLoading;
    }
    // Only records the request, as video:video for the zone named video. Nothing finishes until
    // the test calls notifyVideoFinished.
    void show(const std::string& zone) override { ads_.calls.push_back("video:" + zone); }

private:
    ScriptedAds& ads_;
};

inline bool contains(const std::vector<std::string>& list, const std::string& what) {
    return std::find(list.begin(), list.end(), what) != list.end();
}

inline int count(const std::vector<std::string>& list, const std::string& what) {
    return int(std::count(list.begin(), list.end(), what));
}

// Notes that start with prefix.
inline std::vector<std::string> withPrefix(const std::vector<std::string>& list, const std::string& prefix) {
    std::vector<std::string> out;
    // Starting rfind at 0 lets it match at index 0 only, so the prefix music: keeps music:stop but
    // drops a note with music: further in.
    for (const auto& s : list)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

class OverlayTest : public ::testing::Test, public testkit::SoundRecorder, public testkit::Taps {
protected:
    void SetUp() override {
        testkit::useDummyDrivers();
        // A derived SetUp must check IsSkipped() after calling this one: the skip leaves only this
        // function, with data and scene still null.
        if (!std::filesystem::exists(contentDir() + "/node/StageNode.csb"))
            GTEST_SKIP() << "the content is not built (cmake --build BUILD --target content)";
        dir_ = testkit::testDir("brolt-overlays");

        Director::getInstance()->resetForTests();
        AudioEngine::end();
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        FileUtils::getInstance()->setSearchPaths({contentDir()});
        data = testkit::freshData();
        // The kit has to be installed before updateSdk, which hands the game's listeners to its
        // services; without that, notifyVideoFinished would have nobody to tell.
        auto kit = std::make_unique<AdsKit>(AdsKitConfig::defaults());
        kit->addInterstitialProvider("desktop", std::make_unique<ScriptedInterstitials>(scriptedAds));
        kit->addRewardedVideoProvider("desktop", std::make_unique<ScriptedVideos>(scriptedAds));
        AdsKit::install(std::move(kit));
        data->updateSdk();   // the game's listeners
        // Drops what the set-up itself asked of the networks, so the test body starts with an
        // empty record.
        ads->calls.clear();
        // The handler captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        UrlOpener::setHandler([this](const std::string& url) { openedUrls.push_back(url); });

        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        recordSounds();
        trace::setEnabled(true);
        // Drained here so that the first takeNotes of a test returns only what the test caused.
        trace::take();
    }

    void TearDown() override {
        trace::setEnabled(false);
        trace::take();
        UrlOpener::setHandler(nullptr);
        scene.reset();
        testkit::resetSingletons();
        std::filesystem::remove_all(dir_);
    }

    static std::string contentDir() { return testkit::contentDir(); }
    static EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    static UserDefault* store() { return UserDefault::getInstance(); }

    // Counts 60 frames to a second and rounds to the nearest: 0.6 gives 36.5, cut to 36. Without
    // the 0.5, a product just below a whole number would lose a frame.
    static void runSeconds(double s) { runFrames(int(s * 60.0 + 0.5)); }

    // A null root gives null, so the result of deathOverlay() can be passed on unchecked.
    static Node* find(Node* root, const std::string& name) { return root ? root->findDescendantByName(name) : nullptr; }

    static std::vector<std::string> takeNotes() { return trace::take(); }

    // The running scene's child with the tag the death overlays carry.
    static Node* deathOverlay() { return Director::getInstance()->getRunningScene()->getChildByTag(1); }

    std::filesystem::path dir_;
    DataStub* data = nullptr;
    ScriptedAds scriptedAds;
    ScriptedAds* ads = &scriptedAds;
    RefPtr<Scene> scene;
    std::vector<std::string> openedUrls;
};

}  // namespace overlaytest
