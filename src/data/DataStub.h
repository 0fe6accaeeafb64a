// The game-wide data object: persisted progress and switches, control flags,
// the sprite kinds, sound and music, house ads and the small shared
// operations. Its operations live in DataStub*.cpp files by concern.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/fwd.h>

#include "data/ControlFlags.h"
#include "data/SavedProgress.h"
#include "data/SpriteType.h"
#include "data/StageType.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Downloader;
class Node;
class SpriteFrameCache;
class TMXTiledMap;
}  // namespace engine

using engine::RectF;
using engine::RefPtr;
using engine::Vec2f;

// The parts by kind: the saved progress and the control flags are its bases,
// the tuning values one read-only table (GameTuning), the lists of the level
// in play LevelLists (world). Callers that need only a part include its header.
class DataStub : public SavedProgress, public ControlFlags {
public:
    static DataStub* getInstance();
    // Tests only: forget the instance so the next getInstance builds a fresh one.
    static void resetInstanceForTests();
    DataStub(const DataStub&) = delete;
    DataStub& operator=(const DataStub&) = delete;
    ~DataStub() = default;

    // --- progress (SavedProgress, and DataStubStore.cpp, DataStubReset.cpp) --
    // Forgets the player's progress (levels, gems, counters, tutorial and
    // rating prompt) as a fresh installation has it; the sound and music
    // switches and the house-ad counters stay.
    void resetProgress();
    void gainLife();
    void addBloodWithEffect(int n);

    // --- sound and music (DataStubSound.cpp) -----------------------------
    void playSound(const std::string& name);
    void playBtn();
    void playMusic(const std::string& name);
    void musicStop();
    // The track waits where it is (paused) for continueHeldMusic, which
    // answers false when there is none to continue; playMusic and musicStop
    // let go of a waiting track.
    void holdMusic();
    bool continueHeldMusic();
    // Plays an effect directly and answers its audio id, or -1 when the
    // sound switch is off or nothing could play (callers that wait for the end).
    int playSoundWithId(const std::string& name);
    void preloadSounds();

    // --- level map files (DataStubLevels.cpp) ----------------------------
    static std::string revertCode(std::string text);
    static std::string getCode64(const std::string& text);
    std::string getCodeMap(int level);
    RefPtr<engine::TMXTiledMap> createMapByLevel(int level);
    static int themeOfLevel(int level);
    void cacheBg(int level);
    void removeAllBgCache();
    float getInitFgHeight();

    // --- node helpers (DataStubNodes.cpp) --------------------------------
    RefPtr<engine::Node> cssCreateNode(const std::string& file);
    void addBtnEvent(engine::Node* button, std::function<void()> action);
    void addBtnEvent(engine::Node* root, const std::string& childName, std::function<void()> action);
    void noticeActionForNode(engine::Node* node);
    void expandActionForNode(engine::Node* node, float period);
    void blinkActionForNodeOnce(engine::Node* node);

    // --- text helpers (DataStubText.cpp) ---------------------------------
    static RectF getOverlapRect(const RectF& a, const RectF& b);
    static std::string getDateString();
    static std::string replaceString(const std::string& text, const std::string& search,
                                     const std::string& replacement);
    static bool endWith(const std::string& text, const std::string& suffix);

    // --- reporting (DataStubReport.cpp) ----------------------------------
    void logScreen(const std::string& name);
    void logEvent(const std::string& name, const std::string& key, const std::string& value, int);
    // Where the hero was hurt / died, as "Hurt"+"HurtX" / "Die"+"DieX" events.
    void logEventForHurtPos();
    void logEventForDiePos();

    // --- pause and revive (DataStubPause.cpp) ----------------------------
    // Stops play (the frame update skips while paused) and the music; with
    // keepMusicPlace (a pause the player did not ask for: the window lost the
    // focus) the track only waits where it is.
    void gamePause(bool withSound, bool keepMusicPlace = false);
    // Play goes on: "Pause Off" and the waiting track from where it waited,
    // else the level's track from its start.
    void gameResume();
    // The result overlay (tag 1) over the running scene; pauses silently.
    void showStage(StageType type);
    // The revive overlay (tag 1) with its 9-second countdown.
    void showRevive();
    // After a watched reward video: a dying hero lives again, play resumes.
    void revivePlayer();

    // --- ads (DataStubAds.cpp) -------------------------------------------
    std::string getRewardVideoName();
    bool ifRewardVideoReady();
    void showRewardVideo();
    // The result screens' full-screen slot.
    void showFullscreenAds();
    void showAdmobAds(const std::string& name);
    void breakMoreAds();
    // Sets up the ad and analytics services; the title calls it on its way to
    // the level selection.
    void updateSdk();

    // --- house ads and promotions (DataStubHouseAds.cpp) -------------------
    // Ad i may be shown now: configuration loaded, entry sound, picture on
    // disk, today's count below its limit, its app not installed.
    bool ifMyAdsNeedPlay(int i);
    static std::string getTodayMyAdsKey(int i, int version);
    int getTodayMyAdsTimes(int i);
    // Empty for an entry whose picture name is not a plain file name.
    std::string getMyAdsPicPath(int i);
    std::string getMyPromotesPicPath(int i);
    std::string getMyAdsPicName(int i);
    std::string getMyAdsUrl(int i);
    std::string getMyPromotesUrl(int i);
    static std::string getMarketStoreUrlByPkgId(const std::string& pkg);
    // Entry i of "ads" / "promotes"; null when there is none.
    const rapidjson::Value* getSubAdsDoc(int i);
    const rapidjson::Value* getSubPromotesDoc(int i);
    void showMyAdsIfCan();
    // Takes a configuration text into myAdsDoc and the counts; false (and
    // nothing loaded, *reason saying why) when it is not a house-ads
    // configuration or is over the size or nesting caps.
    bool loadMyAdsConfig(const std::string& text, std::string* reason = nullptr);
    std::string getMyAdsPreUrl();
    // Starts the download of the configuration (a timer callback's signature).
    void checkAdsServer(float dt);

    // --- the shell's questions (DataStubHouseAds.cpp) ----------------------
    bool isPkgInstalled(const std::string& pkg);
    // The application's package id (store links).
    std::string getPkgId();

    // --- fields, in declaration order ------------------------------------
    engine::SpriteFrameCache* spriteFrameCache = nullptr;
    std::map<int32_t, SpriteType> spriteTypeByGid;
    // The kind of every tileset GID that means more than a picture; the level
    // tool checks maps against the same table the game reads them with.
    static const std::map<int32_t, SpriteType>& spriteTypeTable();
    std::string admobAdName;
    std::shared_ptr<engine::Downloader> downloader;
    std::string serverHost;
    std::array<bool, 3> levelGemFound{};
    // The configuration document (a rapidjson::Document); null until one loads.
    std::shared_ptr<rapidjson::Value> myAdsDoc;
    int myAdsCount = 0;
    int myPromotesCount = 0;
    int myAdsCursor = 0;
    bool myAdsLoaded = false;
    bool myPromotesLoaded = false;
    bool fullscreenUseAdmob = true;
    bool rewardVideoOff = false;
    bool soundsPreloaded = false;
    std::string currentMusicName;
    int musicAudioId = -1;
    bool musicHeld = false;   // the track waits, paused, for the next gameResume

private:
    DataStub();
    void registerArmatures();
};
