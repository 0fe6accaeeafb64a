// Pause, resume and the overlays put over the play scene: the result screen,
// the revive offer, and the way back after a watched reward video.
#include "actors/Player.h"
#include "app/StageScene.h"
#include "data/DataStub.h"
#include "data/PatchToString.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "play/ReviveLayer.h"
#include "services/AdsKit.h"

namespace {
// The tag by which revivePlayer finds whichever overlay the death put up.
const int kDeathOverlayTag = 1;
const int kReviveSeconds = 9;
}  // namespace

void DataStub::gamePause(bool withSound, bool keepMusicPlace) {
    paused = true;
    if (keepMusicPlace)
        holdMusic();
    else
        musicStop();
    if (withSound) playSound("Pause On");
}

void DataStub::gameResume() {
    AdsKit::clearScreenForPlay();
    paused = false;
    playSound("Pause Off");
    if (continueHeldMusic()) return;
    initCurrentLevelNum();
    playMusic("music_" + patch::to_string(themeOfLevel(currentLevelNum)));
}

void DataStub::showStage(StageType type) {
    RefPtr<StageScene> layer = StageScene::createLayer(type);
    if (!layer) return;
    layer->setTag(kDeathOverlayTag);
    gamePause(false);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(layer.get());
}

void DataStub::showRevive() {
    RefPtr<ReviveLayer> layer = ReviveLayer::create(kReviveSeconds);
    if (!layer) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(layer.get(), 0, kDeathOverlayTag);
}

void DataStub::revivePlayer() {
    if (!player || !player->isDying) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(kDeathOverlayTag, true);
    gameResume();
    player->revive();
}
