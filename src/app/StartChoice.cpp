#include "app/StartChoice.h"

#include <cstdio>

#include "app/EngineDemoScene.h"
#include "engine/Scene.h"

// The screens arrive one by one; the choice builds before and after each.
#if __has_include("app/BeginScene.h")
#include "app/BeginScene.h"
#define BROLT_HAS_BEGIN_SCENE 1
#endif
#if __has_include("app/LevelSelectScene.h")
#include "app/LevelSelectScene.h"
#define BROLT_HAS_LEVEL_SELECT_SCENE 1
#endif
#if __has_include("app/PreScene.h")
#include "app/PreScene.h"
#define BROLT_HAS_PRE_SCENE 1
#endif
#if __has_include("play/GameScene.h")
#include "play/GameScene.h"
#define BROLT_HAS_GAME_SCENE 1
#endif

using engine::RefPtr;
using engine::Scene;

namespace {

RefPtr<Scene> build(StartChoice::Kind kind, int level) {
    (void)level;
    switch (kind) {
    case StartChoice::Kind::Title:
#ifdef BROLT_HAS_BEGIN_SCENE
        return BeginScene::createScene();
#else
        break;
#endif
    case StartChoice::Kind::Select:
#ifdef BROLT_HAS_LEVEL_SELECT_SCENE
        return LevelSelectScene::createScene();
#else
        break;
#endif
    case StartChoice::Kind::Level:
#ifdef BROLT_HAS_PRE_SCENE
        return PreScene::createScene(level);
#else
        break;
#endif
    case StartChoice::Kind::Play:
#ifdef BROLT_HAS_GAME_SCENE
        return GameScene::createScene(level);
#else
        break;
#endif
    case StartChoice::Kind::Demo:
        return StartChoice::createDemoScene();
    }
    return nullptr;
}

}  // namespace

std::string StartChoice::describe() const {
    switch (kind_) {
    case Kind::Title: return "title";
    case Kind::Select: return "select";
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

bool StartChoice::isAvailable() const {
    switch (kind_) {
    case Kind::Demo: return true;
#ifdef BROLT_HAS_BEGIN_SCENE
    case Kind::Title: return true;
#endif
#ifdef BROLT_HAS_LEVEL_SELECT_SCENE
    case Kind::Select: return true;
#endif
#ifdef BROLT_HAS_PRE_SCENE
    case Kind::Level: return true;
#endif
#ifdef BROLT_HAS_GAME_SCENE
    case Kind::Play: return true;
#endif
    default: return false;
    }
}

RefPtr<Scene> StartChoice::createDemoScene() { return EngineDemoScene::create(0); }

RefPtr<Scene> StartChoice::createScene() const {
    if (!isAvailable()) {
        std::fprintf(stderr, "brolt: --start %s: this build has no %s yet; showing the engine demo\n",
                     describe().c_str(), sceneClass());
        return createDemoScene();
    }
    if (RefPtr<Scene> scene = build(kind_, level_)) return scene;
    std::fprintf(stderr, "brolt: --start %s: the %s could not be built; showing the engine demo\n",
                 describe().c_str(), sceneClass());
    return createDemoScene();
}
