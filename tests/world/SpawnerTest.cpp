// The spawner during play: the requests actors queue (power-ups out of
// bricks, coins, gems, walkers) and the kinds that spawn nothing.
#include <algorithm>

#include "WorldTestKit.h"
#include "world/LevelLists.h"

using namespace worldtest;

TEST_F(WorldTest, KindsThatSpawnNothingAnswerFalse) {
    auto layer = world(kEmpty);
    ASSERT_TRUE(layer);
    std::vector<SpriteType> kinds = {kSpNone, kSpInert, 8, 9, 10, 32, kSpSolid, kSpBg, 44, 45, 46, 47, 1000, -1};
    // Bricks and hurting tiles are made by the set-up, never by a request.
    for (SpriteType k : {kSpBrick, kSpCoinBrick, kSpHiddenBrick, kSpBrick2, kSpHurtTile}) kinds.push_back(k);
    // The class-backed kinds while no class has registered its spawner.
    for (SpriteType k = 0; k <= kSpBg; ++k)
        if (SpawnRegistry::isClassBackedKind(k)) kinds.push_back(k);
    testing::internal::CaptureStderr();
    for (SpriteType k : kinds) EXPECT_FALSE(layer->createSpAtPos(k, {520, 208}, {0, 0}, {0, 0})) << k;
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
    EXPECT_EQ(layer->heroStartPos, Vec2f(0, 0));
    EXPECT_EQ(layer->goalPos, Vec2f(10000000, 0));
}

TEST_F(WorldTest, TheHeroStartsOnTheMiddleOfTheCellsBottomEdge) {
    auto layer = world(kEmpty);
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->createSpAtPos(kSpHero, {520, 208}, {0, 0}, {0, 0}));
    EXPECT_EQ(layer->heroStartPos, Vec2f(546, 208));
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(WorldTest, PowerUpsLeaveTheirBrickUpAndToTheRight) {
    auto layer = world(kEmpty);
    ASSERT_TRUE(layer);
    struct Case {
        SpriteType kind;
        bool stopsOnLanding;
        int frames;
    };
    const Case cases[] = {{kSpHeart, true, 6}, {kSpLifeHeart, true, 1}, {kSpStar, false, 6}, {kSpClock, true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The brick's cell has its bottom-left corner at (520, 208); the request
        // names the top-right corner of that cell.
        ASSERT_TRUE(layer->createSpAtPos(c.kind, Vec2f(520, 208) + Vec2f(52, 52), {0, 0}, {0, 0}));
        const auto made = childrenTagged(layer.get(), c.kind);
        ASSERT_EQ(made.size(), 1u);
        Character* p = made[0];
        EXPECT_EQ(p->getPosition(), Vec2f(546, 260));
        EXPECT_EQ(p->getAnchorPoint(), Vec2f(0.5f, 0));
        EXPECT_EQ(p->velocity, Vec2f(2, 5));
        EXPECT_EQ(p->stopOnLanding, c.stopsOnLanding);
        EXPECT_EQ(p->currentActionName, "live");
        EXPECT_EQ(LevelLists::get().cachedCharacters.back().get(), p);
        EXPECT_TRUE(TileMapLayer::ifSpTag(c.kind)) << "stepped like an actor";
    }
}

TEST_F(WorldTest, AJumpingCoinIsCountedAtOnce) {
    auto layer = world(kEmpty);
    ASSERT_TRUE(layer);
    struct Case {
        int before, after;
    };
    const Case cases[] = {{0, 1}, {41, 42}, {99, 100}, {100, 100}};
    data->setBloodNum(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        data->setCoinNum(c.before);
        takeSounds();
        const size_t children = layer->getChildrenCount();
        ASSERT_TRUE(layer->createSpAtPos(kSpCoin, {520, 208}, {0, 0}, {0, 0}));
        EXPECT_EQ(data->coinNum, c.after);
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("coin_num"), c.after);
        // No life for 100 coins here: that exchange belongs to the gold coins.
        EXPECT_EQ(data->bloodNum, 1);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"Coin"});
        EXPECT_EQ(layer->getChildrenCount(), children + 1);
    }

    // The last coin jumps 80 up from the cell's centre over half a second, then is done.
    Character* coin = dynamic_cast<Character*>(layer->getChildren().back().get());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getTag(), kSpCoin);
    EXPECT_EQ(coin->getPosition(), Vec2f(546, 234));
    EXPECT_EQ(coin->currentActionName, "live");
    float highest = coin->getPositionY();
    for (int frame = 1; frame <= 25; ++frame) {
        runFrames(1);
        highest = std::max(highest, coin->getPositionY());
    }
    EXPECT_FALSE(coin->isRemovable);
    EXPECT_GT(highest, 234 + 80);
    runFrames(6);
    EXPECT_TRUE(coin->isRemovable);
    EXPECT_NEAR(coin->getPositionY(), 314, 0.01);
    EXPECT_NEAR(coin->getPositionX(), 546, 0.01);
}

TEST_F(WorldTest, GemRequestsFollowTheNumberingAndTheRetryRule) {
    auto layer = world(kEmpty);
    ASSERT_TRUE(layer);
    data->levelGemFound = {true, false, false};
    EXPECT_TRUE(layer->createSpAtPos(kSpGem, {0, 52}, {0, 0}, {0, 0}));   // gem 1, found before
    EXPECT_TRUE(layer->createSpAtPos(kSpGem, {52, 52}, {0, 0}, {0, 0}));
    EXPECT_TRUE(layer->createSpAtPos(kSpGem, {104, 52}, {0, 0}, {0, 0}));
    EXPECT_TRUE(layer->createSpAtPos(kSpGem, {156, 52}, {0, 0}, {0, 0}));  // a fourth has no store slot
    const auto gems = childrenTagged(layer.get(), kSpGem);
    ASSERT_EQ(gems.size(), 3u);
    EXPECT_EQ(gems[0]->getName(), "gem2");
    EXPECT_EQ(gems[0]->getPosition(), Vec2f(78, 52));
    EXPECT_EQ(gems[1]->getName(), "gem3");
    EXPECT_EQ(gems[2]->getName(), "gem4");
    EXPECT_EQ(layer->gemIndex, 5);
}

TEST_F(WorldTest, RegisteredSpawnersGetTheRequest) {
    auto layer = world(withRow(kEmpty, 2, ".-......"));
    ASSERT_TRUE(layer);
    std::vector<std::pair<Vec2f, Vec2f>> calls;
    SpawnRegistry::registerSpawner(kSpNormal1, [&calls](TileMapLayer& into, Vec2f p, Vec2f v) {
        calls.emplace_back(p, v);
        RefPtr<Character> walker = Character::createWithCache(kSpNormal1, "empty_tile.png",
                                                              TileMapLayer::cellFoot(p), {0.5f, 0}, {0, 0});
        into.addChild(walker.get());
        return true;
    });
    EXPECT_TRUE(layer->createSpAtPos(kSpNormal1, {100, 200}, {10, 10}, {0, 0}));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, Vec2f(100, 200));
    EXPECT_EQ(calls[0].second, Vec2f(10, 10));
    ASSERT_EQ(childrenTagged(layer.get(), kSpNormal1).size(), 1u);
    EXPECT_EQ(childrenTagged(layer.get(), kSpNormal1)[0]->getPosition(), Vec2f(126, 200));

    // A spawner that could not build its object: false, and a lift's
    // neighbours are left alone.
    SpawnRegistry::registerSpawner(kSpNormal1, [](TileMapLayer&, Vec2f, Vec2f) { return false; });
    EXPECT_FALSE(layer->createSpAtPos(kSpNormal1, {100, 200}, {0, 0}, {0, 0}));
    SpawnRegistry::registerSpawner(kSpLift, [](TileMapLayer&, Vec2f, Vec2f) { return false; });
    layer->itemsLayer->setTileGID(kGidSolid, Vec2f(2, 2));
    EXPECT_FALSE(layer->createSpAtPos(kSpLift, {52, 156}, {0, 0}, {0, 0}));
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(2, 2)), kGidSolid);
    // A request of a lift (not from the map) clears the cells to the right of
    // its own all the same.
    SpawnRegistry::registerSpawner(kSpLift, [](TileMapLayer&, Vec2f, Vec2f) { return true; });
    EXPECT_TRUE(layer->createSpAtPos(kSpLift, {52, 156}, {0, 0}, {0, 0}));
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(2, 2)), 0u);
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(1, 2)), kGidLift);
}
