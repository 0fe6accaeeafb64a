/*
 * Runs one level of the game inside the bot's process and reports on it frame by frame. launch()
 * prepares the engine's shared objects and starts the level; after it has returned true, the
 * caller alternates step(), which feeds input and advances the game, with look(), which reads the
 * current state. step() learns what happened from the trace notes and uses them up, while look()
 * reads the live scene and level lists. Nearly all state sits in process-wide singletons, not in
 * the BotGame object.
 */
#include "BotGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actors/Boss.h"
#include "actors/Player.h"
#include "app/GameApplication.h"
#include "app/TraceWriter.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/SpriteType.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "play/GameScene.h"
#include "world/LevelLists.h"

namespace {

bool hasScreen(const TraceWriter::Screens& s, const std::string& name) {
    if (s.scene == name) return true;
    for (const std::string& o : s.overlays)
        if (o == name) return true;
    return false;
}

}  // namespace

// Defined here, not in the header, because destroying the unique_ptr needs the full
// GameApplication type, which the header only declares.
BotGame::BotGame() = default;
BotGame::~BotGame() = default;

bool BotGame::launch(const std::string& resDir, const std::string& dataDir, const std::string& searchPath, int level,
                     std::string* error) {
    // Set before the application exists, so that SDL finds the dummy drivers when it starts up.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    level_ = level;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dataDir);
    std::vector<std::string> paths;
    if (!searchPath.empty()) paths.push_back(searchPath);
    paths.push_back("");
    files->setSearchPaths(paths);
    if (!engine::UserDefault::getInstance()->open(":memory:")) {
        *error = "cannot open a store in memory";
        return false;
    }
    engine::AudioEngine::setBackend(std::make_unique<engine::SilentAudioBackend>());
    // The program's default offscreen frame.
    engine::Director::getInstance()->setFrameSize(engine::SizeF(1136, 640));
    // Drops notes left from before. Those the launch itself makes stay for the first step() to
    // take.
    trace::take();
    trace::setEnabled(true);
    app_ = std::make_unique<GameApplication>(resDir, [level] { return GameScene::createScene(level); });
    if (!app_->didFinishLaunching()) {
        *error = "the game did not finish launching";
        return false;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !GameScene::inScene(scene)) {
        *error = "level " + std::to_string(level) + " could not be started from '" + resDir + "'";
        return false;
    }
    return true;
}

// Without a running level or a hero it returns early: the pause and overlay flags are filled in,
// the rest keeps its defaults, so check hasHero before using positions.
FrameView BotGame::look() const {
    FrameView v;
    DataStub* data = DataStub::getInstance();
    v.paused = data->paused;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const TraceWriter::Screens screens = TraceWriter::screensOf(scene);
    v.tutorial = hasScreen(screens, "TutorialLayer");
    v.resultShown = hasScreen(screens, "StageScene") || hasScreen(screens, "ConScene");
    GameScene* play = scene ? GameScene::inScene(scene) : nullptr;
    Player* hero = play ? play->getHero() : nullptr;
    if (!hero) return v;
    v.hasHero = true;
    v.x = hero->getPositionX();
    v.y = hero->getPositionY();
    v.vx = hero->velocity.x;
    v.vy = hero->velocity.y;
    v.canJump = hero->onSolid() || hero->bounceJumpAllowed;
    v.dying = hero->isDying;
    v.gems = int(std::count(data->levelGemFound.begin(), data->levelGemFound.end(), true));
    for (const auto& c : LevelLists::get().cachedCharacters)
        if (c && c->getTag() == kSpGem && !c->isRemovable && c->getPositionX() < v.nextGemX) {
            v.nextGemX = c->getPositionX();
            v.nextGemY = c->getPositionY();
        }
    for (const auto& c : LevelLists::get().cachedCharacters)
        if (c && c->getTag() == kSpBoss)
            if (const auto* boss = dynamic_cast<const Boss*>(c.get())) {
                const float x = boss->getPositionX();
                // The count is still 0 at the first boss, so its x is taken without comparing it
                // to the default bossX; later bosses replace it only when nearer to the hero.
                if (!v.bosses++ || std::fabs(x - v.x) < std::fabs(v.bossX - v.x)) v.bossX = x;
                // Health lost divided by the damage of a hit, with 0.5 added so that float error
                // cannot drop a hit: 70 left at 10 a hit gives 3.5, cut to 3. The hits of several
                // bosses add up.
                v.bossHits += int((100.0f - boss->hp) / boss->damagePerHit + 0.5f);
            }
    return v;
}

FrameNotes BotGame::step(long frame, const std::vector<InputEvent>& events, std::string* traceLine) {
    engine::Director* director = engine::Director::getInstance();
    // Taken by copy, so the frame can be set to the one being run without touching the caller's
    // events.
    for (InputEvent e : events) {
        e.frame = frame;
        InputScript::dispatch(e, *director->getEventDispatcher());
    }
    director->mainLoopStep();
    const std::vector<std::string> notes = trace::take();
    FrameNotes n;
    // Winning a level moves the reached level on to the next, up to its maximum.
    const GameTuning& tuning = GameTuning::get();
    // Won on level 3, with both limits above it, the game stores 4, and the note to look for is
    // "store:reach_level_num=4".
    const int counted = std::clamp(level_, 0, tuning.lastLevelNum);
    const std::string reached =
        "store:reach_level_num=" + std::to_string(std::min(counted + 1, tuning.maxReachLevelNum));
    for (const std::string& note : notes) {
        // Level 0 never moves the reached level; its launch writes the first-run value.
        if (note == "sound:Reach Gate" || (counted > 0 && note == reached)) n.won = true;
        if (note == "sound:Hurt") n.hurt = true;
        if (note == "sound:Player Dies") n.died = true;
        if (note == "sound:Bump") n.shown = true;
    }
    if (traceLine) *traceLine = TraceWriter::frameJson(frame, notes);
    return n;
}
