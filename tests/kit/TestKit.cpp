// The kit's resets live here, so that a test that includes the kit does not
// also see the game data's header (and rebuild whenever it changes).
#include "kit/TestKit.h"

#include "app/PlayerNotice.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "services/AdsKit.h"
#include "services/AssetsStub.h"
#include "services/HouseAds.h"
#include "world/LevelLists.h"
#include "world/SpawnRegistry.h"

namespace testkit {

namespace {

// The game data, its tuning table and the level's lists as at start-up.
void forgetGameData() {
    GameTuning::resetForTests();
    LevelLists::resetForTests();
    DataStub::resetInstanceForTests();
}

}  // namespace

DataStub* freshData() {
    forgetGameData();
    return DataStub::getInstance();
}

void resetSingletons() {
    for (SpriteType k = 0; k <= kSpBg; ++k) SpawnRegistry::unregisterSpawner(k);
    AssetsStub::getInstance()->resetForTests();
    HouseAds::get().resetForTests();
    AdsKit::reset();
    PlayerNotice::resetForTests();
    engine::Director::getInstance()->resetForTests();
    engine::AudioEngine::end();
    forgetGameData();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeAll();
    engine::ArmatureDataManager::getInstance()->removeAll();
    engine::UserDefault::getInstance()->close();
    engine::FileUtils::getInstance()->setSearchPaths({});
}

}  // namespace testkit
