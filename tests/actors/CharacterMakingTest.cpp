// The two factories, the frame-animation cache and the armature initialiser.
#include <gtest/gtest.h>

#include <string>

#include "ActorsTestKit.h"
#include "actors/ArmatureCharacter.h"
#include "engine/Animate.h"
#include "engine/armature/Armature.h"
#include "world/Character.h"
#include "world/LevelLists.h"

namespace {

using namespace actortest;

class CharacterMakingTest : public ActorsTest {};

TEST_F(CharacterMakingTest, FactoriesPlaceTagAndCache) {
    // The position and the offset are separate arguments that get added together; with a zero
    // offset the sprite sits exactly at (546, 234).
    auto loose = Character::createWithCacheNotAdd(kSpBrick, "empty_tile.png", {546, 234}, {0.5f, 0.5f}, {0, 0});
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->getTag(), kSpBrick);
    EXPECT_EQ(loose->getPosition(), Vec2f(546, 234));
    EXPECT_EQ(loose->getAnchorPoint(), Vec2f(0.5f, 0.5f));
    EXPECT_EQ(loose->getContentSize(), SizeF(52, 52));
    // This factory leaves registration to its caller, unlike createWithCache below, which also
    // appends the character to the level's list.
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
    // The Character defaults: walk left at 1, fall under gravity, nothing set.
    EXPECT_EQ(loose->velocity, Vec2f(-1, 0));
    EXPECT_FALSE(loose->isActive || loose->isDying || loose->isHit || loose->isRemovable || loose->stopOnLanding);
    EXPECT_EQ(loose->armature, nullptr);

    auto cached = Character::createWithCache(kSpGold, "empty_tile.png", {10, 20}, {0.5f, 0}, {3, -4});
    ASSERT_TRUE(cached);
    // The offset moves the given position: 10 + 3 = 13 and 20 - 4 = 16.
    EXPECT_EQ(cached->getPosition(), Vec2f(13, 16));
    ASSERT_EQ(LevelLists::get().cachedCharacters.size(), 1u);
    EXPECT_EQ(LevelLists::get().cachedCharacters[0].get(), cached.get());
    EXPECT_EQ(cached->getReferenceCount(), 2u);   // ours and the list's
}

TEST_F(CharacterMakingTest, MissingFrameMakesNothing) {
    EXPECT_FALSE(Character::createWithCacheNotAdd(kSpGold, "no/such.png", {}, {}, {}));
    EXPECT_FALSE(Character::createWithCache(kSpGold, "no/such.png", {}, {}, {}));
    // The failed createWithCache must not leave a null entry behind for code that walks the list.
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
}

TEST_F(CharacterMakingTest, FrameAnimationsPlayLoopedOrOnce) {
    auto c = Character::createWithCacheNotAdd(kSpGold, "test/anim0001.png", {}, {0.5f, 0.5f}, {});
    ASSERT_TRUE(c);
    // Without a place in the running scene the animations would not advance and the frame checks
    // below would fail.
    scene->addChild(c.get());
    // Five frames asked, three exist: the missing ones are skipped.
    c->addActionWithCache("live", "test/anim", 5, 0.1f);
    ASSERT_EQ(c->actionCache.count("live"), 1u);
    auto* animate = dynamic_cast<Animate*>(c->actionCache["live"].get());
    ASSERT_TRUE(animate);
    EXPECT_EQ(animate->getAnimation()->getFrames().size(), 3u);
    // The length follows the frames found and not the number asked for: 3 x 0.1 s, not 5 x 0.1 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);

    c->play("live");
    c->play("live");   // already the current one: nothing new runs
    EXPECT_EQ(c->currentActionName, "live");
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    auto* frame2 = SpriteFrameCache::getInstance()->getSpriteFrameByName("test/anim0002.png");
    auto* frame3 = SpriteFrameCache::getInstance()->getSpriteFrameByName("test/anim0003.png");
    runFrames(8);   // 0.133 s: the second frame
    EXPECT_EQ(c->getSpriteFrame(), frame2);
    runFrames(24);  // about 0.52 s: the third frame of the second run
    // About 0.52 s less one whole run of 0.3 s leaves 0.22 s, which falls in the third 0.1 s slot
    // and shows that the animation wrapped round.
    EXPECT_EQ(c->getSpriteFrame(), frame3);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1u);   // forever

    // The endless loop must be stopped first, or it would keep the action count at one after the
    // single run has ended.
    c->stopAllActions();
    c->playOnce("live");
    EXPECT_EQ(c->currentActionName, "live");
    // 30 frames is 0.5 s, longer than the 0.3 s run, so an action still alive here would mean that
    // playOnce loops.
    runFrames(30);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);

    c->play("nothing");   // unknown names run nothing
    c->playOnce("nothing");
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    c->addActionWithCache("ghost", "no/such/prefix", 3, 0.1f);
    // When no frame is found, no entry is made at all, so a later play of that name is treated as
    // unknown.
    EXPECT_EQ(c->actionCache.count("ghost"), 0u);
}

TEST_F(CharacterMakingTest, LongFramePrefixesDoNotOverflow) {
    // Longer than the 41 characters a fixed 50-character name buffer could take.
    const std::string prefix = "a/very/long/folder/name/that/goes/on/and/on/and/on/frames/glint";
    // Keeps the test meaningful if the prefix is edited. The limit of 41 is 50 less four digits,
    // ".png" and the closing zero; this prefix has 63 characters.
    ASSERT_GT(prefix.size(), 41u);
    addSolidFrame(prefix + "0001.png", 8, 8);
    addSolidFrame(prefix + "0002.png", 8, 8);
    auto c = Character::createWithCacheNotAdd(kSpGold, prefix + "0001.png", {}, {0.5f, 0.5f}, {});
    ASSERT_TRUE(c);
    c->addActionWithCache("live", prefix, 2, 0.05f);
    auto* animate = dynamic_cast<Animate*>(c->actionCache["live"].get());
    ASSERT_TRUE(animate);
    // Frames are looked up by their full name, so a name cut short would find nothing and the
    // count would fall below two.
    EXPECT_EQ(animate->getAnimation()->getFrames().size(), 2u);
}

// An armature character answering its five constants.
class TestWalker : public ArmatureCharacter {
public:
    // The default is the armature registered by the fixture; another name lets a test make the
    // lookup fail.
    explicit TestWalker(std::string name = "test_walker") : name_(std::move(name)) {}
    SizeF getContentSizeMy() override { return {60, 40}; }
    int getTagMy() override { return kSpNormal1; }
    // Half of the 60 width, so the armature's origin falls on the bottom-centre anchor of the
    // character.
    Vec2f getArmatureOffsetMy() override { return {30, 0}; }
    std::string getArmatureNameMy() override { return name_; }
    std::string getInitActionMy() override { return "walk"; }

private:
    std::string name_;
};

TEST_F(CharacterMakingTest, ArmatureInitialiserBuildsFromTheConstants) {
    RefPtr<TestWalker> w(new TestWalker());
    // init asks the overrides for size, tag, offset, armature name and first movement, so it has
    // to run after construction, when virtual calls reach the derived class.
    ASSERT_TRUE(w->init());
    EXPECT_EQ(w->getContentSize(), SizeF(60, 40));
    EXPECT_EQ(w->getTag(), kSpNormal1);
    EXPECT_EQ(w->getAnchorPoint(), Vec2f(0.5f, 0));
    ASSERT_TRUE(w->armature);
    EXPECT_EQ(w->armature->getParent(), w.get());
    EXPECT_EQ(w->armature->getPosition(), Vec2f(30, 0));
    EXPECT_EQ(w->armature->getLocalZOrder(), 3);
    EXPECT_EQ(w->armature->getAnimation()->getCurrentMovementID(), "walk");
    EXPECT_FLOAT_EQ(w->armature->getAnimation()->getSpeedScale(), 0.4f);
    ASSERT_EQ(LevelLists::get().cachedCharacters.size(), 1u);
    EXPECT_EQ(LevelLists::get().cachedCharacters[0].get(), w.get());

    // No frame animation called "squash" was cached. With an armature present, the name is taken
    // as one of its movements.
    w->playOnce("squash");
    EXPECT_EQ(w->armature->getAnimation()->getCurrentMovementID(), "squash");

    // The pictures face left: moving right mirrors them, standing still keeps the facing.
    w->velocity = {2, 0};
    w->setDirection();
    EXPECT_EQ(w->armature->getScaleX(), -1.0f);
    w->velocity = {0, 0};
    w->setDirection();
    // Standing still is checked while the picture is mirrored, because from the unmirrored state a
    // reset to 1 would look the same as keeping the facing.
    EXPECT_EQ(w->armature->getScaleX(), -1.0f);
    w->velocity = {-1, 0};
    w->setDirection();
    EXPECT_EQ(w->armature->getScaleX(), 1.0f);

    // A hit stops the armature's animation.
    w->hit({1, 0});
    EXPECT_FALSE(w->armature->getAnimation()->isPlaying());
}

TEST_F(CharacterMakingTest, MissingArmatureFailsTheInitialiser) {
    RefPtr<TestWalker> w(new TestWalker("no_such_armature"));
    EXPECT_FALSE(w->init());
    // A character whose init failed must not stay in the level's list, where it would be kept
    // without an armature.
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
}

}  // namespace
