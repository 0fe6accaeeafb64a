// The play scene's set-up, its transitions, and the end of a won level.
#include "play/GameScene.h"

#include <algorithm>

#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/Hook.h"
#include "data/PatchToString.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "play/HudLayer.h"
#include "play/ScreenExits.h"
#include "play/TutorialLayer.h"
#include "world/BrokenBrick.h"
#include "world/Character.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"
#include "world/TileMapLayer.h"

using engine::RefPtr;

namespace {

const char* const kFarBgFrame = "bg/bg1.png";
const char* const kNearBgFrame = "bg/bg2.png";
const char* const kLightFrame = "bg/light.png";

// Z-orders of the children.
constexpr int kBackgroundZ = 0;
constexpr int kWorldZ = 1;
constexpr int kHeroZ = 3;
constexpr int kHudZ = 4;
constexpr int kTutorialZ = 5;

// A sprite of a decoration frame; an empty sprite (and one message) when the
// theme's sheet lacks it, so the camera always has its four pictures.
RefPtr<engine::Sprite> decorationSprite(const char* frame, int level) {
    if (RefPtr<engine::Sprite> sp = engine::Sprite::createWithSpriteFrameName(frame)) return sp;
    engine::logMessage(engine::LogLevel::Warning,
                       "level %d: decoration frame %s is missing; that background stays empty", level, frame);
    return engine::Sprite::create();
}

}  // namespace

// --- factories ----------------------------------------------------------------

RefPtr<engine::Scene> GameScene::createScene(int level) {
    DataStub* data = DataStub::getInstance();
    data->levelGemFound.fill(false);
    // Stored before create, because startLevelMusic, called from init, picks the theme from the
    // stored level and not from levelNum.
    data->setCurrentLevelNum(std::clamp(level, 0, GameTuning::get().lastLevelNum));
    RefPtr<GameScene> layer = create(level);
    if (!layer) return nullptr;
    RefPtr<engine::Scene> scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

void GameScene::retryScene() {
    DataStub* data = DataStub::getInstance();
    data->initCurrentLevelNum();
    // The new layer is built while the old scene is still in place, so two play layers can exist
    // for a time; ownsSharedLists tells which of them the shared lists belong to.
    RefPtr<GameScene> layer = create(data->currentLevelNum);
    RefPtr<engine::Scene> scene = layer ? engine::Scene::create() : nullptr;
    // A failed layer or scene ends here, before replaceScene, so the director keeps the scene it
    // has.
    if (!scene) return;
    scene->addChild(layer.get());
    trace::note("scene:GameScene");
    engine::Director::getInstance()->replaceScene(scene.get());
}

RefPtr<GameScene> GameScene::create(int level) {
    RefPtr<GameScene> layer(new GameScene());
    // init reads levelNum for the backgrounds, the world and the HUD, so it is set first.
    layer->levelNum = level;
    return layer->init() ? layer : nullptr;
}

GameScene* GameScene::inScene(engine::Node* scene) {
    if (!scene) return nullptr;
    // Only direct children are searched, which is where createScene and retryScene put the layer.
    for (const auto& child : scene->getChildren())
        if (auto* layer = dynamic_cast<GameScene*>(child.get())) return layer;
    return nullptr;
}

GameScene::~GameScene() {
    // After a release in onExit the shared world pointer no longer names this layer's world, so
    // this does nothing more. It matters for a layer that was built but never left the screen
    // through onExit.
    if (ownsSharedLists()) releaseSharedLists();
}

// --- set-up -------------------------------------------------------------------

bool GameScene::init() {
    if (!Layer::init()) return false;
    DataStub* data = DataStub::getInstance();
    fgHeight = data->getInitFgHeight();
    setPositionY(fgHeight);
    data->logScreen("GameScene-level-" + patch::to_string(levelNum));
    data->cacheBg(levelNum);
    addBackgrounds();
    // On a retry the lists can still hold the old level's entries, so they are emptied before the
    // new world is built.
    emptyLevelLists();
    // The order matters: addHero reads the start position from the tileMapLayer_ that addWorld
    // sets. The first failure skips the parts after it.
    if (!addWorld() || !addHero() || !addHud()) {
        // Nothing of a half-built level may stay in the shared lists.
        releaseSharedLists();
        return false;
    }
    addTutorial();
    scheduleUpdate();
    startLevelMusic();
    hud->step();
    return true;
}

void GameScene::addBackgrounds() {
    // The reference binds to the array slot, so the assignment at the end fills farBgSps. The slot
    // is a plain pointer; the child list keeps the sprite alive once s is gone.
    for (auto*& sp : farBgSps) {
        RefPtr<engine::Sprite> s = decorationSprite(kFarBgFrame, levelNum);
        s->setAnchorPoint({0, 0});
        addChild(s.get(), kBackgroundZ);
        sp = s.get();
    }
    for (auto*& sp : nearBgSps) {
        RefPtr<engine::Sprite> s = decorationSprite(kNearBgFrame, levelNum);
        s->setAnchorPoint({0, 0});
        addChild(s.get(), kBackgroundZ);
        sp = s.get();
    }
    RefPtr<engine::Sprite> light = decorationSprite(kLightFrame, levelNum);
    light->setAnchorPoint({1, 1});
    lightPos = engine::VisibleRect::rightTop();
    light->setPosition(lightPos);
    addChild(light.get(), kBackgroundZ);
    lightSp = light.get();
}

void GameScene::emptyLevelLists() {
    LevelLists& level = LevelLists::get();
    level.cachedCharacters.clear();
    level.brickItems.clear();
    level.spInfos.clear();
    level.brokenBricks.clear();
}

bool GameScene::addWorld() {
    RefPtr<TileMapLayer> world = TileMapLayer::create(levelNum);
    if (!world) {
        engine::logMessage(engine::LogLevel::Error, "level %d cannot be played: its world could not be built",
                           levelNum);
        return false;
    }
    // Setting this pointer makes this layer the owner of the shared lists. From here on an older
    // play layer's ownsSharedLists is false, so its onExit cannot clear what the new level has put
    // in.
    LevelLists::get().tileMapLayer = world.get();
    addChild(world.get(), kWorldZ);
    tileMapLayer_ = world.get();
    goalPos = world->goalPos;
    return true;
}

bool GameScene::addHero() {
    RefPtr<Player> player = Player::create();
    if (!player) {
        engine::logMessage(engine::LogLevel::Error, "level %d cannot be played: the hero could not be made", levelNum);
        return false;
    }
    player->setAnchorPoint({0.5f, 0});
    player->setPosition(tileMapLayer_->heroStartPos);
    player->safePosition = tileMapLayer_->heroStartPos;
    addChild(player.get(), kHeroZ);
    hero = player.get();
    LevelLists::get().player = hero;
    return true;
}

bool GameScene::addHud() {
    RefPtr<HudLayer> layer = HudLayer::create(levelNum);
    if (!layer) {
        engine::logMessage(engine::LogLevel::Error, "level %d cannot be played: the HUD could not be made", levelNum);
        return false;
    }
    // Cancels the layer's own offset: with fgHeight 40 the layer starts at y 40 and the HUD at -40
    // inside it, which is 0 in the scene.
    layer->setPositionY(-fgHeight);
    addChild(layer.get(), kHudZ);
    hud = layer.get();
    return true;
}

// Optional, unlike the world, hero and HUD: if the tutorial cannot be made, init still succeeds
// and the level runs without it.
void GameScene::addTutorial() {
    if (levelNum != 1) return;
    DataStub* data = DataStub::getInstance();
    data->initTutorialShowed();
    if (data->tutorialShowed) return;
    if (RefPtr<TutorialLayer> tutorial = TutorialLayer::create()) {
        tutorial->setPositionY(-fgHeight);
        addChild(tutorial.get(), kTutorialZ);
    }
}

void GameScene::startLevelMusic() {
    // The level 0 demo returns before musicStop, so music that is already playing goes on.
    if (levelNum == 0) return;
    DataStub* data = DataStub::getInstance();
    data->initCurrentLevelNum();
    // The number is the theme's, not the level's: each level of theme 2 asks for "music_2".
    const std::string name = "music_" + patch::to_string(DataStub::themeOfLevel(data->currentLevelNum));
    data->initPlayMusic();
    if (!data->playMusicOn) return;
    data->musicStop();
    data->playMusic(name);
}

// --- transitions ----------------------------------------------------------------

void GameScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // hero needs no null check: create returns a layer only when init, and with it addHero,
    // succeeded.
    hero->protect_for_time(2);
    running = true;
    if (levelNum == 1)
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("MSG_SHOW_TUTORIAL");
}

void GameScene::onExitTransitionDidStart() {
    // Makes a later finish return at its first test, so a level cannot be won while its scene is
    // fading out.
    finishing = true;
    Layer::onExitTransitionDidStart();
}

void GameScene::onExit() {
    Layer::onExit();
    DataStub::getInstance()->removeAllBgCache();
    // The level is gone: its actors must not outlive it in the shared lists,
    // nor may the data store point at its hero and world.
    if (ownsSharedLists()) releaseSharedLists();
}

bool GameScene::ownsSharedLists() const {
    // Without the null test, a layer whose world was never built would count as the owner whenever
    // the shared pointer is null as well.
    return tileMapLayer_ && LevelLists::get().tileMapLayer == tileMapLayer_;
}

void GameScene::releaseSharedLists() {
    LevelLists& level = LevelLists::get();
    emptyLevelLists();
    level.cachedCharactersToRemove.clear();
    level.brokenBricksToRemove.clear();
    // Each pointer is cleared only if it is this layer's own. When addWorld fails during a retry,
    // the old scene's world and hero stay registered.
    if (level.tileMapLayer == tileMapLayer_) level.tileMapLayer = nullptr;
    if (level.player == hero) level.player = nullptr;
}

// --- the end of a won level -------------------------------------------------------

void GameScene::finish(float delay, std::string soundName) {
    (void)delay;
    if (finishing) return;
    finishing = true;
    DataStub* data = DataStub::getInstance();
    data->initCurrentLevelNum();
    data->initReachLevelNum();
    const int level = data->currentLevelNum;
    // With level 5 reached, winning level 5 is a first completion and stores 6; winning level 3
    // again is not, and 5 stays. This is written before any sound plays, while the gems wait for
    // completeLevel.
    const bool firstCompletion = level >= data->reachLevelNum;
    if (firstCompletion) data->setReachLevelNum(level + 1);
    if (soundName.empty()) {
        completeLevel(level, firstCompletion);
        return;
    }
    data->musicStop();
    const int id = data->playSoundWithId(soundName);
    // A sound that did not start has no end to wait for, so the level is completed at once.
    if (id == engine::AudioEngine::INVALID_AUDIO_ID) {
        completeLevel(level, firstCompletion);
        return;
    }
    // The scene stays alive until its sound has played out.
    RefPtr<GameScene> self(this);
    // firstCompletion has to be captured, as it cannot be worked out again later: once 6 is
    // stored, level 5 would no longer pass the test.
    engine::AudioEngine::setFinishCallback(id, [self, level, firstCompletion](int, const std::string&) {
        self->completeLevel(level, firstCompletion);
    });
}

void GameScene::completeLevel(int level, bool firstCompletion) {
    DataStub* data = DataStub::getInstance();
    // Gems count from 1 and the flags from 0, so gem 3 reads levelGemFound[2]. A gem already
    // recorded for the level is not written again.
    for (int gem = 1; gem <= 3; ++gem)
        if (data->levelGemFound[size_t(gem - 1)] && !data->getGemPickStatus(level, gem)) data->setGemPicked(level, gem);
    // A sound that ends once the scene is leaving or has left the screen must
    // not put an overlay over whatever runs now; the progress above is kept
    // all the same.
    if (!engine::Director::getInstance()->isShowing(this)) return;
    if (level < GameTuning::get().lastLevelNum) {
        data->showStage(firstCompletion ? kStageFirstCompleted : kStageCompleted);
        return;
    }
    ScreenExits* exits = Hook<ScreenExits>::get();
    // The last level shows no result overlay. Without a hook, or without an ending from it, no
    // scene is replaced.
    if (RefPtr<engine::Scene> ending = exits ? exits->createEnding() : nullptr) {
        trace::note("scene:ConScene");
        engine::Director::getInstance()->replaceScene(ending.get());
    }
}

// --- bone-precise overlap -----------------------------------------------------------

bool GameScene::ifCollideWithBones(Character* x, RectF r) const {
    static const std::array<std::string, 9> kHitBones = {"c1", "c2", "c3", "c4", "c5",
                                                         "c6", "c7", "c8", "c9"};
    if (!x || !x->armature) return false;
    Vec2f p = x->getPosition();
    // For a sewer the armature's own offset inside the character counts too; for other kinds the
    // bone boxes are placed from the character's position alone.
    if (x->getTag() == kSpSewer) p = p + x->armature->getPosition();
    // Zero velocity counts as not mirrored.
    const bool mirrored = x->velocity.x > 0;
    for (const std::string& name : kHitBones) {
        engine::Bone* bone = x->armature->getBone(name);
        // An armature may have fewer than the nine bones; absent ones, and those showing nothing,
        // are passed over.
        if (!bone || !bone->hasDisplay()) continue;
        const RectF d = bone->getDisplayBoundingBox();
        // Mirroring flips the box about p.x, so its right edge becomes the left one. With p.x 100,
        // origin.x -30 and width 20, the plain box spans 70 to 90 and the mirrored one 110 to 130.
        const RectF rect = mirrored ? RectF(p.x - d.origin.x - d.size.width, p.y + d.origin.y, d.size.width,
                                            d.size.height)
                                    : RectF(p.x + d.origin.x, p.y + d.origin.y, d.size.width, d.size.height);
        if (rect.intersectsRect(r)) return true;
    }
    return false;
}
