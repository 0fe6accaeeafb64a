#include "app/GameApplication.h"

#include "actors/EnemySpawners.h"
#include "actors/LiftAndFlyerSpawners.h"
#include "app/GameHooks.h"
#include "app/NotiLayer.h"
#include "app/PlayerNotice.h"
#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/Settings.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TextureKey.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "play/GameScene.h"
#include "play/HudLayer.h"

GameApplication::GameApplication(std::string resourceRoot, FirstSceneFactory firstScene)
    : resourceRoot_(std::move(resourceRoot)), firstScene_(std::move(firstScene)) {}

GameApplication::~GameApplication() { engine::AudioEngine::end(); }

engine::ContextAttributes GameApplication::contextAttributes() const {
    engine::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

int GameApplication::extraHeightFor(float frameWidth, float frameHeight) {
    // Strictly taller than 3:2 gains height; exactly 3:2 does not.
    if (frameHeight * 960.0f > frameWidth * 640.0f) return int(frameHeight * 960.0f / frameWidth - 640.0f);
    return 0;
}

bool GameApplication::didFinishLaunching() {
    auto* files = engine::FileUtils::getInstance();
    if (!resourceRoot_.empty()) {
        files->setDefaultResourceRootPath(resourceRoot_);
        // The content folder itself stays searched once "res" joins the list.
        bool rootSearched = false;
        for (const std::string& dir : files->getSearchPaths()) rootSearched = rootSearched || dir.empty();
        if (!rootSearched) files->addSearchPath("");
    }
    auto* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0f / 60);
    engine::TextureKey::setPart(0, Settings::get().textureKey[0]);
    applyDesignResolution();
    // A player in a window learns that progress is not kept, not only stderr.
    engine::UserDefault::getInstance()->setUnsavedHandler([](const std::string& why) {
        PlayerNotice::post("Your progress cannot be saved: " + why + ".");
    });
    installGameHooks();
    DataStub* data = DataStub::getInstance();
    // Actor kinds that the spawner builds through their own classes.
    registerEnemySpawners();
    registerLiftAndFlyerSpawners();
    // The persisted values are read once a run, here, so a first run writes
    // every first-run value and its marker before any screen asks for one.
    data->initBloodNum();
    data->initBulletNum();
    data->initCoinNum();
    data->initCurrentLevelNum();
    data->initReachLevelNum();
    data->initPlaySound();
    data->initPlayMusic();
    data->initTutorialShowed();
    data->initReviewTipShowed();
    files->addSearchPath("res");
    if (auto noti = NotiLayer::create()) director->setNotificationNode(noti);
    DataStub::getInstance();
    if (firstScene_) {
        if (auto scene = firstScene_()) director->runWithScene(scene);
    }
    return true;
}

// Frames taller than 4:3 or wider than 16:9 show the game between black bars:
// a level is not drawn above its top or below its ground, and the HUD and the
// buttons stay where a thumb finds them. Within those shapes the no-border
// rule gives the visible area of the launch table.
void GameApplication::applyDesignResolution() {
    auto* director = engine::Director::getInstance();
    director->setFrameAspectLimits(kMinFrameAspect, kMaxFrameAspect);
    const engine::SizeF frame = director->getViewport().size;
    const int extra = extraHeightFor(frame.width, frame.height);
    director->setDesignResolutionSize(kDesignSize.width, kDesignSize.height + float(extra),
                                      engine::ResolutionPolicy::NoBorder);
}

void GameApplication::didChangeFrameSize() {
    applyDesignResolution();
    engine::Director::getInstance()->relayoutForVisibleArea();
}

void GameApplication::didEnterBackground() {
    // A player who comes back finds the pause menu, not a level already
    // running; its Resume continues the music from where it paused.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        for (const auto& child : scene->getChildren()) {
            auto* play = dynamic_cast<GameScene*>(child.get());
            if (play && play->getLevelNum() > 0 && play->getHud()) play->getHud()->openPause(true);
        }
    }
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::pauseAll();
}

void GameApplication::willEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::resumeAll();
}
