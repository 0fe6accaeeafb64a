// The play scene's main layer: one level's world and the frame update that
// runs it. It builds the backgrounds, the tile map layer, the hero and the HUD,
// starts the level music, steps the level once per frame, scrolls by moving
// itself, and hands a won level over to the result overlay or the ending.
// Created with level 0 it is the moving demo behind the title and the level
// selection.
//
// The member functions live in files by concern: set-up and lifecycle
// (GameScene.cpp), the frame update in the order it runs
// (GameSceneUpdate.cpp), the per-character part of it (GameSceneActors.cpp),
// the hero's pick-ups (GameScenePickups.cpp) and the camera
// (GameSceneCamera.cpp).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/SpriteType.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "play/LiftGrid.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class Character;
class HudLayer;
class Lift;
class Player;
class SpInfo;
class TileMapLayer;

using engine::RectF;
using engine::RefPtr;
using engine::Vec2f;

class GameScene : public engine::Layer {
public:
    // A new scene playing the level: clears the gems found, stores the level
    // as the current one and adds the play layer. nullptr (with a message on
    // stderr) when the level cannot be built. The caller runs the scene.
    static engine::RefPtr<engine::Scene> createScene(int level);
    // Plays the current level again, through a fade.
    static void retryScene();
    // The play layer of a level; nullptr when its set-up fails.
    static engine::RefPtr<GameScene> create(int level);
    // The play layer among a scene's children, or nullptr.
    static GameScene* inScene(engine::Node* scene);

    ~GameScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void update(float dt) override;

    // Ends the level as won; acts only the first time. The delay is not used.
    void finish(float delay, std::string soundName);
    // The camera step: eases this layer so the hero stays near the middle and
    // keeps the HUD, the light and the backgrounds in their places.
    void playerAtCenter();
    // Whether r touches one of the hit-shape bones "c1".."c9" of x's armature.
    bool ifCollideWithBones(Character* x, RectF r) const;

    // --- what the per-frame trace reads -----------------------------------
    int getLevelNum() const { return levelNum; }
    Player* getHero() const { return hero; }
    HudLayer* getHud() const { return hud; }
    TileMapLayer* getTileMapLayer() const { return tileMapLayer_; }
    // The scroll: this layer's position.
    Vec2f getCamera() const { return getPosition(); }
    bool isLevelRunning() const { return running; }
    bool isFinishing() const { return finishing; }
    // The player steers the hero: the level is on screen and runs, and is
    // neither paused, frozen by a dying hero nor finishing.
    bool isPlayLive() const;
    bool isBossDefeated() const { return bossDefeated; }
    float getFarBgOffset() const { return farBgOffset; }
    float getNearBgOffset() const { return nearBgOffset; }
    const std::array<engine::Sprite*, 2>& getFarBgSps() const { return farBgSps; }
    const std::array<engine::Sprite*, 2>& getNearBgSps() const { return nearBgSps; }
    engine::Sprite* getLightSp() const { return lightSp; }
    const RectF& getViewWindow() const { return viewWindow; }

    // --- fields, in declaration order -------------------------------------
    int levelNum = 0;
    HudLayer* hud = nullptr;               // the scene graph owns every child below
    float fgHeight = 0;
    bool finishing = false;
    bool bossDefeated = false;
    bool bossesGone = false;
    bool running = false;
    Vec2f goalPos;
    Player* hero = nullptr;
    std::array<engine::Sprite*, 2> farBgSps{};
    std::array<engine::Sprite*, 2> nearBgSps{};
    engine::Sprite* lightSp = nullptr;
    Vec2f lightPos;
    float farBgOffset = 0;
    float nearBgOffset = 0;

protected:
    GameScene() = default;

private:
    // --- set-up (GameScene.cpp) -------------------------------------------
    void addBackgrounds();
    void emptyLevelLists();
    bool addWorld();
    bool addHero();
    bool addHud();
    void addTutorial();
    void startLevelMusic();
    // The reached level, the gems, then the result overlay or the ending.
    void completeLevel(int level, bool firstCompletion);
    // This scene's world is still the one the shared lists belong to.
    bool ownsSharedLists() const;
    void releaseSharedLists();

    // --- the frame update, in the order it runs (GameSceneUpdate.cpp) ------
    void frameUpdate();
    bool readyToUpdate() const;
    void stepHud();
    void takeFrameInputs();
    void keepHeroOffLeftEdge();
    bool heroFellOut();
    void createQueuedSpawns();
    void moveBrokenBricks();
    void dropRemovedCharacters();
    void sortContactLists();
    bool levelEnded();
    bool goalReached();
    void removeFlyingBullets();
    void putHeroOnLifts();
    void countLiftJumpFrames(Lift* carrier);
    void computeViewWindow();
    void stepCharacters();
    void applyHeroBounce();

    // --- one character of the frame update (GameSceneActors.cpp) ----------
    void updateCharacter(Character* x);
    void showAndActivate(Character* x, SpriteType kind, Vec2f screen);
    RectF collisionBoxOf(Character* x) const;
    bool bulletLeftScreen(Character* x, SpriteType kind, Vec2f screen);
    void recordHero(Character* x, const RectF& box);
    void bulletsAgainst(Character* x, SpriteType kind, const RectF& box);
    void liftsUnder(Character* x, const RectF& box);
    void carryHero();
    // The overlap test of every actor contact: r meets x's box and, for an
    // armature character, one of its hit-shape bones.
    bool touches(Character* x, const RectF& box, const RectF& r) const;
    // The first lift that c stands on, or nullptr.
    Lift* liftCarrying(Character* c);

    // --- the hero meets a character (GameScenePickups.cpp) ----------------
    void heroMeets(Character* x, SpriteType kind, const RectF& box);
    void touchHurtTile(const RectF& box);
    void takeBulletPowerup(Character* x);
    void takeGold(Character* x);
    void applyCoinRule();
    void takeHeart(Character* x);
    void takeLifeHeart(Character* x);
    void takeGem(Character* x);
    void takeStar(Character* x);
    void takeClock(Character* x);

    // --- camera (GameSceneCamera.cpp) -------------------------------------
    float mapWidth() const;
    void placeFarPair(float sx, float nx, float ny);
    void placeNearPair(float sx, float nx, float ny);

    TileMapLayer* tileMapLayer_ = nullptr;   // this level's world, a child

    // Working data of one frame: S, H and HB, taken after the HUD step, and
    // the visible rectangle, taken with the view window.
    struct FrameInputs {
        Vec2f scenePos;
        Vec2f heroPos;
        RectF heroBox;
        RectF visible;
    };
    FrameInputs frame_;
    RectF viewWindow;
    // Rebuilt every frame from cachedCharacters; kept so their storage is reused.
    std::vector<Lift*> lifts_;
    LiftGrid liftGrid_;   // lifts_ by place, kept up with their steps
    Lift* heroLift_ = nullptr;   // the lift the hero last stood on, while he may jump from it
    std::vector<Character*> bullets_;
    std::vector<Character*> bosses_;
    std::vector<RefPtr<SpInfo>> spawning_;
};
