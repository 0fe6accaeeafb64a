// Pause, resume and the overlays put over the play scene: the result screen,
// the revive offer, and the way back after a watched reward video.
#include "data/AdServices.h"
#include "data/DataStub.h"
#include "data/Hook.h"
#include "data/PatchToString.h"
#include "data/PlayHooks.h"
#include "engine/Director.h"
#include "engine/Scene.h"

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
    if (AdServices* ads = Hook<AdServices>::get()) ads->clearScreenForPlay();
    paused = false;
    playSound("Pause Off");
    if (continueHeldMusic()) return;
    initCurrentLevelNum();
    playMusic("music_" + patch::to_string(themeOfLevel(currentLevelNum)));
}

void DataStub::showStage(StageType type) {
    PlayHooks* play = Hook<PlayHooks>::get();
    RefPtr<engine::Node> layer = play ? play->createStageOverlay(type) : nullptr;
    if (!layer) return;
    layer->setTag(kDeathOverlayTag);
    gamePause(false);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(layer.get());
}

void DataStub::showRevive() {
    PlayHooks* play = Hook<PlayHooks>::get();
    RefPtr<engine::Node> layer = play ? play->createReviveOverlay(kReviveSeconds) : nullptr;
    if (!layer) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(layer.get(), 0, kDeathOverlayTag);
}

void DataStub::revivePlayer() {
    PlayHooks* play = Hook<PlayHooks>::get();
    if (!play || !play->isHeroDying()) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(kDeathOverlayTag, true);
    gameResume();
    play->reviveHero();
}
