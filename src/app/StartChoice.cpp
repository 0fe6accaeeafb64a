/*
 * Turns a start choice into its scene, its text form and the name of its scene class. createScene
 * goes through build and falls back on the engine demo when that yields null, using the two text
 * functions for the error message. The switches over Kind mirror each other, so a new kind needs a
 * case in each.
 */
#include "app/StartChoice.h"

#include "app/BeginScene.h"
#include "app/EngineDemoScene.h"
#include "app/LevelSelectScene.h"
#include "app/PreScene.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "play/GameScene.h"

using engine::RefPtr;
using engine::Scene;

namespace {

RefPtr<Scene> build(StartChoice::Kind kind, int level) {
    switch (kind) {
    case StartChoice::Kind::Title:
        return BeginScene::createScene();
    case StartChoice::Kind::Select:
        return LevelSelectScene::createScene();
    case StartChoice::Kind::Level:
        return PreScene::createScene(level);
    case StartChoice::Kind::Play:
        return GameScene::createScene(level);
    case StartChoice::Kind::Demo:
        return StartChoice::createDemoScene();
    }
    // Reached only by a value outside the listed kinds; createScene treats the null like a failed
    // build.
    return nullptr;
}

}  // namespace

std::string StartChoice::describe() const {
    switch (kind_) {
    case Kind::Title: return "title";
    case Kind::Select: return "select";
    // Level 7 reads "level:7" when it opens with the intro and "play:7" when it goes straight to
    // the play scene.
    case Kind::Level: return "level:" + std::to_string(level_);
    case Kind::Play: return "play:" + std::to_string(level_);
    case Kind::Demo: return "demo";
    }
    return "title";
}

const char* StartChoice::sceneClass() const {
    switch (kind_) {
    case Kind::Title: return "BeginScene";
    case Kind::Select: return "LevelSelectScene";
    case Kind::Level: return "PreScene";
    case Kind::Play: return "GameScene";
    case Kind::Demo: return "EngineDemoScene";
    }
    return "BeginScene";
}

RefPtr<Scene> StartChoice::createDemoScene() { return EngineDemoScene::create(0); }

RefPtr<Scene> StartChoice::createScene() const {
    if (RefPtr<Scene> scene = build(kind_, level_)) return scene;
    // The string from describe() is a temporary that lives until this call has ended, so its
    // c_str() stays valid throughout.
    engine::logMessage(engine::LogLevel::Error, "--start %s: the %s could not be built; showing the engine demo",
                       describe().c_str(), sceneClass());
    return createDemoScene();
}
