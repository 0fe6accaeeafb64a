// The frame update: once per frame the play scene advances its level, in
// this order. Contacts with the tiles happen inside each actor's own step;
// this decides when the steps run and resolves the contacts between actors.
#include <algorithm>
#include <cmath>

#include "actors/Lift.h"
#include "actors/Player.h"
#include "data/DataStub.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/VisibleRect.h"
#include "engine/armature/Armature.h"
#include "play/ActorQueries.h"
#include "play/GameScene.h"
#include "play/HudLayer.h"
#include "world/BrokenBrick.h"
#include "world/Character.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"
#include "world/TileMapLayer.h"

namespace {
// How far below the level a brick fragment may fall before it goes.
constexpr float kFragmentFloor = -100;
// The hero dies when its feet drop below this height.
constexpr float kFallOutY = -5;
// The upward kick after a stomp.
constexpr float kBounceSpeed = 12.5f;
// Frames after standing on a lift that sinks away in which its rider may still
// jump: one more than a falling drop lift takes to be caught up with.
constexpr int kLiftJumpFrames = 16;
}  // namespace

void GameScene::update(float dt) {
    (void)dt;
    frameUpdate();
}

void GameScene::frameUpdate() {
    if (!readyToUpdate()) return;
    stepHud();
    takeFrameInputs();
    keepHeroOffLeftEdge();
    if (heroFellOut()) return;
    createQueuedSpawns();
    playerAtCenter();
    moveBrokenBricks();
    dropRemovedCharacters();
    sortContactLists();
    if (levelEnded()) return;
    if (finishing) return;
    hero->step();
    if (bossesGone) {
        finish(0, "");   // no sound: the result comes at once
        return;
    }
    if (bossDefeated) {
        // Only the hero still moves while the bosses play out their deaths.
        DataStub::getInstance()->musicStop();
        removeFlyingBullets();
        return;
    }
    putHeroOnLifts();
    computeViewWindow();
    stepCharacters();
    applyHeroBounce();
}

// Nothing happens before the level has come on screen, while paused, while
// the hero is dying, or once another level's set-up has taken over the
// shared lists (this scene is then fading out).
bool GameScene::readyToUpdate() const {
    DataStub* data = DataStub::getInstance();
    return running && !data->paused && hero && !hero->isDying && ownsSharedLists();
}

bool GameScene::isPlayLive() const {
    return readyToUpdate() && !finishing && engine::Director::getInstance()->isShowing(this);
}

void GameScene::stepHud() {
    if (!finishing) hud->step();
}

// S, H and HB: the scroll before this frame's camera step, the hero's
// position and box before its own step.
void GameScene::takeFrameInputs() {
    frame_.scenePos = getPosition();
    frame_.heroPos = hero->getPosition();
    frame_.heroBox = hero->getBoundingBox();
}

// The map's start is a wall for a hero pushing left; one standing there is left alone.
void GameScene::keepHeroOffLeftEdge() {
    if (frame_.heroPos.x < 0 && hero->velocity.x < 0) hero->setPositionX(0);
}

bool GameScene::heroFellOut() {
    if (frame_.heroPos.y >= kFallOutY) return false;
    hero->letDying(kStageFailed);
    return true;
}

// Requests queued during the last frame, in order. The queue is swapped out
// first, so what is queued while it is processed waits for the next frame.
void GameScene::createQueuedSpawns() {
    LevelLists& level = LevelLists::get();
    spawning_.swap(level.spInfos);
    for (const RefPtr<SpInfo>& sp : spawning_)
        tileMapLayer_->createSpAtPos(sp->kind, sp->position, sp->velocity, Vec2f(0, 0));
    spawning_.clear();
}

void GameScene::moveBrokenBricks() {
    LevelLists& level = LevelLists::get();
    for (const RefPtr<BrokenBrick>& piece : level.brokenBricks) {
        if (!piece->isFinished) continue;
        piece->setVisible(false);
        level.brokenBricksToRemove.push_back(piece);
    }
    if (!LevelLists::get().brokenBricksToRemove.empty()) {
        std::erase_if(LevelLists::get().brokenBricks, [](const RefPtr<BrokenBrick>& p) { return p->isFinished; });
        LevelLists::get().brokenBricksToRemove.clear();
    }
    for (const RefPtr<BrokenBrick>& piece : LevelLists::get().brokenBricks) {
        if (frame_.scenePos.y + piece->getPositionY() < kFragmentFloor) {
            piece->isFinished = true;   // it goes in the next frame
            continue;
        }
        piece->accelerate();
        piece->setPosition(piece->getPosition() + piece->velocity);
    }
}

// Removed characters stay in the tile map layer, invisible, until the scene ends.
void GameScene::dropRemovedCharacters() {
    LevelLists& level = LevelLists::get();
    for (const RefPtr<Character>& c : level.cachedCharacters) {
        if (!c->isRemovable) continue;
        c->setVisible(false);
        level.cachedCharactersToRemove.push_back(c);
    }
    if (LevelLists::get().cachedCharactersToRemove.empty()) return;
    std::erase_if(LevelLists::get().cachedCharacters, [](const RefPtr<Character>& c) { return c->isRemovable; });
    LevelLists::get().cachedCharactersToRemove.clear();
}

// A character goes into the first list whose test it passes.
void GameScene::sortContactLists() {
    lifts_.clear();
    bullets_.clear();
    bosses_.clear();
    for (const RefPtr<Character>& c : LevelLists::get().cachedCharacters) {
        if (Lift* lift = ActorQueries::asLift(c.get()))
            lifts_.push_back(lift);
        else if (c->getTag() == kSpBullet)
            bullets_.push_back(c.get());
        else if (c->getTag() == kSpBoss)
            bosses_.push_back(c.get());
    }
    liftGrid_.rebuild(lifts_);
}

// On a boss level only the bosses end it; elsewhere the goal does.
bool GameScene::levelEnded() {
    if (bosses_.empty()) return goalReached();
    bossesGone = std::all_of(bosses_.begin(), bosses_.end(), ActorQueries::bossIsDefeated);
    const bool allDead =
        std::all_of(bosses_.begin(), bosses_.end(), [](Character* b) { return ActorQueries::bossHp(b) <= 0; });
    if (allDead) {
        for (const RefPtr<Character>& c : LevelLists::get().cachedCharacters) {
            if (c->getTag() == kSpBoss) continue;
            bossDefeated = true;
            hud->setLocalZOrder(-1000);   // behind the backgrounds: the HUD disappears
        }
    }
    return false;
}

// Repeated in every frame while the hero stays past the goal; finish acts once.
bool GameScene::goalReached() {
    if (frame_.heroPos.x < goalPos.x) return false;
    if (hero->heroArmature) {
        hero->heroArmature->getAnimation()->stop();
        hero->heroArmature->runAction(engine::FadeOut::create(1.5f).get());
    }
    removeFlyingBullets();
    finish(0, "Reach Gate");
    return true;
}

void GameScene::removeFlyingBullets() {
    for (Character* b : bullets_)
        if (std::fabs(b->velocity.x) > 1) b->isRemovable = true;
}

void GameScene::putHeroOnLifts() {
    Lift* carrier = liftCarrying(hero);
    hero->onLiftFlag = carrier != nullptr;
    countLiftJumpFrames(carrier);
}

// A lift sinking faster than its rider can follow leaves from under him until
// he lands on it again (a falling drop lift: 15 frames). While he is still
// over it he may jump as from it, for kLiftJumpFrames after he last stood on
// it; walking off its end ends that at once.
void GameScene::countLiftJumpFrames(Lift* carrier) {
    if (carrier) {
        heroLift_ = carrier;
        hero->liftJumpFrames = kLiftJumpFrames;
        return;
    }
    // Over it side to side: he falls after it, and may be a little into it
    // before it moves on in this frame.
    const RectF h = hero->getBoundingBox();
    const RectF l = heroLift_ ? heroLift_->getBoundingBox() : RectF();
    const bool over = heroLift_ && h.getMaxX() >= l.getMinX() && h.getMinX() <= l.getMaxX();
    if (over && hero->liftJumpFrames > 0) {
        --hero->liftJumpFrames;
        return;
    }
    heroLift_ = nullptr;
    hero->liftJumpFrames = 0;
}

// The visible rectangle widened by 150 to each side, 250 below and 100 above.
void GameScene::computeViewWindow() {
    const RectF v = engine::VisibleRect::getVisibleRect();
    frame_.visible = v;
    viewWindow = RectF(v.origin.x - 150, v.origin.y - 250, v.size.width + 300, v.size.height + 350);
}

// By index: the list is only ever appended to during the loop.
void GameScene::stepCharacters() {
    std::vector<RefPtr<Character>>& characters = LevelLists::get().cachedCharacters;
    const size_t count = characters.size();
    for (size_t i = 0; i < count && i < characters.size(); ++i) updateCharacter(characters[i].get());
}

// A stomp asks for a kick and one jump in the air.
void GameScene::applyHeroBounce() {
    if (!hero->bounceRequested) return;
    hero->velocity.y = kBounceSpeed;
    hero->bounceJumpAllowed = true;
    hero->bounceRequested = false;
}
