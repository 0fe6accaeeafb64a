// The running scene of a test that plays a level: its play scene and hero.
#pragma once

#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "actors/Player.h"
#include "play/GameScene.h"

namespace testkit {

class LevelPlay {
public:
    // Builds the play scene of the level the way the level intro does (from
    // the search paths set now) and runs it as the first scene, so its enter
    // transition is over at once; null when the level does not build.
    GameScene* startLevel(int level) {
        scene_ = GameScene::createScene(level);
        if (!scene_) return nullptr;
        engine::Director::getInstance()->runWithScene(scene_.get());
        game = GameScene::inScene(scene_.get());
        hero = game ? game->getHero() : nullptr;
        return game;
    }

    // The running scene; a test's TearDown lets go of it before the data store goes.
    engine::RefPtr<engine::Scene> scene_;
    GameScene* game = nullptr;
    Player* hero = nullptr;
};

}  // namespace testkit
