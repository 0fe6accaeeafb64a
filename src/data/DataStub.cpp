/*
 * Builds the one game data object on first use and fills it from the settings, the sprite sheets,
 * the sprite kind table and the armature files. A sheet or armature that fails to load is logged
 * and skipped, so construction still completes. ControlFlags::get hands out the same object
 * through its base class, so flags and data share one lifetime.
 */
#include "data/DataStub.h"

#include "data/Constants.h"
#include "data/Settings.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureKey.h"
#include "engine/armature/ArmatureDataManager.h"

namespace {
// Returns a reference to the pointer, so that getInstance and resetInstanceForTests change the
// same slot.
DataStub*& instanceSlot() {
    static DataStub* instance = nullptr;   // lives for the whole run
    return instance;
}
}  // namespace

DataStub* DataStub::getInstance() {
    // The slot is filled only after the constructor returns. Nothing the constructor calls may use
    // getInstance, or a second construction would begin inside the first.
    if (!instanceSlot()) instanceSlot() = new DataStub();
    return instanceSlot();
}

void DataStub::resetInstanceForTests() {
    // Pointers and references obtained earlier, those from ControlFlags::get included, dangle
    // after this.
    delete instanceSlot();
    instanceSlot() = nullptr;
}

DataStub::DataStub() {
    const Settings& settings = Settings::get();
    serverHost = settings.serverHost;
    // The player's switch (or --no-video) turns the videos off whoever serves them.
    rewardVideoOff = !settings.videoAds;

    // The launch code sets part 0 of the texture key; the rest are set here.
    engine::TextureKey::setPart(2, settings.textureKey[2]);
    engine::TextureKey::setPart(1, settings.textureKey[1]);
    engine::TextureKey::setPart(3, settings.textureKey[3]);

    // Stays below the setPart calls, so that the key parts are in place before any sheet is
    // requested.
    spriteFrameCache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : {"images.plist", "res/pics.plist"}) {
        if (!spriteFrameCache->addSpriteFramesWithFile(sheet))
            engine::logMessage(engine::LogLevel::Warning, "sprite sheet %s could not be loaded", sheet);
    }
    // A copy: changing the member leaves the shared table as it is.
    spriteTypeByGid = spriteTypeTable();
    registerArmatures();
}

const std::map<int32_t, SpriteType>& DataStub::spriteTypeTable() {
    // Built once, at the first call. A GID with no entry, such as 6, has no kind here, so look it
    // up with find.
    static const std::map<int32_t, SpriteType> table = [] {
        std::map<int32_t, SpriteType> kinds;
        static const int solid[] = {1,  2,  5,  13, 14, 15, 16, 17, 19, 25, 26, 28, 29, 37, 38, 39,
                                    40, 41, 49, 50, 51, 52, 53, 54, 61, 62, 73, 74, 75, 76, 77, 78};
        for (int gid : solid) kinds[gid] = kSpSolid;
        for (int gid : {68, 69, 70, 85, 86, 87, 88}) kinds[gid] = kSpBridge;
        static const std::pair<int, SpriteType> single[] = {
            {3, kSpBg},        {4, kSpBg},          {7, kSpSideLift},      {20, kSpGold},
            {21, kSpStar},     {22, kSpInert},      {23, kSpHeart},        {24, kSpLifeHeart},
            {31, kSpBrick2},   {32, kSpBrick},      {33, kSpCoinBrick},    {34, kSpHiddenBrick},
            {35, kSpHurtTile}, {36, kSpClock},      {44, kSpSword},        {45, kSpHero},
            {46, kSpEnd},      {59, kSpBulletPowerup}, {60, kSpUnlimitedBulletPowerup},
            {83, kSpGem},      {91, kSpLift},       {103, kSpDropLift},    {119, kSpBoss},
            {121, kSpNormal1}, {122, kSpGhost},     {123, kSpNormalAttack}, {124, kSpPrick},
            {125, kSpFly},     {126, kSpJumpWater}, {127, kSpMather},      {128, kSpSewer},
            {129, kSpFly2},    {130, kSpBatteryAttack}, {131, kSpNormalAttack2}, {133, kSpJumpFire},
        };
        // Runs last, so a GID also listed in a group above would take its kind from this list.
        for (auto [gid, kind] : single) kinds[gid] = kind;
        return kinds;
    }();
    return table;
}

void DataStub::registerArmatures() {
    auto* cache = engine::ArmatureDataManager::getInstance();
    auto add = [cache](const std::string& name) {
        // "hero" becomes armatures/hero, to which the three file endings are added.
        const std::string base = "armatures/" + name;
        if (!cache->addArmatureFileInfo(base + ".pvr.ccz", base + ".plist", base + ".xml"))
            engine::logMessage(engine::LogLevel::Warning, "armature %s could not be registered", name.c_str());
    };
    for (const auto& name : kArmatureNames) add(name);
    for (const auto& name : kDerivedArmatureNames) add(name);
}

ControlFlags& ControlFlags::get() { return *DataStub::getInstance(); }
