/*
 * Connects the interfaces that lower code calls to the classes that do the work. Each adapter here
 * holds no state: it looks up the current hero or map in LevelLists at every call, or passes the
 * call on to a screen's static function. installGameHooks creates the adapters and registers them,
 * and has to run before anything calls through those hooks.
 */
#include "app/GameHooks.h"

#include "actors/Player.h"
#include "app/ConScene.h"
#include "app/LevelSelectScene.h"
#include "app/PreScene.h"
#include "app/SettingsLayer.h"
#include "app/StageScene.h"
#include "data/Hook.h"
#include "data/PlayHooks.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "play/ReviveLayer.h"
#include "play/ScreenExits.h"
#include "services/KitAdServices.h"
#include "world/HeroInWorld.h"
#include "world/LevelLists.h"
#include "world/TileMapLayer.h"

namespace {

class GamePlayHooks final : public PlayHooks {
public:
    engine::RefPtr<engine::Node> createStageOverlay(StageType type) override { return StageScene::createLayer(type); }
    engine::RefPtr<engine::Node> createReviveOverlay(int seconds) override { return ReviveLayer::create(seconds); }
    bool isHeroDying() override {
        const Player* hero = LevelLists::get().player;
        // Without a hero the answer is false, so callers need no check of their own.
        return hero && hero->isDying;
    }
    void reviveHero() override {
        if (Player* hero = LevelLists::get().player) hero->revive();
    }
    bool heroTile(engine::Vec2f& tile) override {
        LevelLists& level = LevelLists::get();
        // Both the hero and the map are needed for the conversion. On false the caller's tile is
        // left as it was, so its value counts only after true.
        if (!level.player || !level.tileMapLayer) return false;
        tile = level.tileMapLayer->tileCoordForPosition(level.player->getPosition());
        return true;
    }
};

class LevelHero final : public HeroInWorld {
public:
    Character* hero() override { return LevelLists::get().player; }
    bool isHeroInvincible() override {
        const Player* hero = LevelLists::get().player;
        return hero && hero->isInvincible;
    }
};

class GameScreenExits final : public ScreenExits {
public:
    void retryLevel() override { PreScene::retryScene(); }
    engine::RefPtr<engine::Scene> createLevelSelection() override { return LevelSelectScene::createScene(); }
    engine::RefPtr<engine::Scene> createEnding() override { return ConScene::createScene(); }
    engine::ui::Button* addSettingsOpener(engine::Node* screen, engine::Vec2f anchor, engine::Vec2f offset) override {
        return SettingsLayer::addOpener(screen, anchor, offset);
    }
};

}  // namespace

// The objects are function statics because Hook receives their addresses: they are built on the
// first call and outlive it. A second call would install the same objects again.
void installGameHooks() {
    static KitAdServices adServices;
    static GamePlayHooks playHooks;
    static GameScreenExits screenExits;
    static LevelHero levelHero;
    Hook<AdServices>::install(&adServices);
    Hook<PlayHooks>::install(&playHooks);
    Hook<ScreenExits>::install(&screenExits);
    Hook<HeroInWorld>::install(&levelHero);
}
