// Building the world from a map: refused maps, brick placeholders and their
// glint, hidden bricks and power-ups, hurting tiles, and the tiles that the
// spawner replaces by objects.
#include <algorithm>
#include <array>

#include "WorldTestKit.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureDataParser.h"
#include "world/LevelLists.h"

using namespace worldtest;

namespace {

// Counts newline characters, so a message is one line only when it ends in a newline: "a\n" gives
// 1 and "a" gives 0.
int lineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Puts an armature called "end" into the global manager, with one bone and a looping "run"
// movement. The ASSERT leaves only this helper, so a test that calls it carries on after a parse
// failure, with the failure recorded.
void registerGoalArmature() {
    addSolidFrame("test/end_body.png", 60, 120);
    std::string error;
    auto armature = ArmatureDataParser::parse(R"(<armature name="end">
  <bone name="body" y="60"><display frame="test/end_body.png"/></bone>
  <movement name="run" duration="10" loop="1"><track bone="body"><key frame="0" y="60"/></track></movement>
</armature>)", "end.xml", &error);
    ASSERT_TRUE(armature) << error;
    ArmatureDataManager::getInstance()->addArmatureData(armature);
}

}  // namespace

// Each map parses well, as the ASSERT on buildMap shows; the refusal has to come from
// createWithMap, as a null result with a single line on stderr that names the level and the
// reason.
TEST_F(WorldTest, MapsWithoutBothTileLayersAreRefused) {
    const auto rows = withRow(kEmpty, 5, "========");
    // An "Info" layer half as wide as the map.
    std::string narrowInfo = mapXml({{"Items", rows}});
    // mapXml takes the map's size from the last layer that has rows, so passing the narrow layer
    // to it would make the whole map 4 cells wide. Inserting the layer before the closing tag
    // keeps the map and "Items" at 8 x 6 and leaves "Info" alone at 4 x 6.
    narrowInfo.insert(narrowInfo.rfind("</map>"), layerXml("Info", std::vector<std::string>(6, "....")));
    struct Case {
        const char* what;
        std::string xml;
        const char* named;   // in the message
    };
    const Case cases[] = {
        {"no Items", mapXml({{"Info", rows}}), "no \"Items\" layer"},
        {"no Info", mapXml({{"Items", rows}}), "no \"Info\" layer"},
        {"neither", mapXml({{"Ground", rows}}), "no \"Items\" and no \"Info\" layer"},
        {"layers of different sizes", narrowInfo, "\"Info\" 4x6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<TMXTiledMap> map = buildMap(c.xml);
        ASSERT_TRUE(map);
        // Capturing starts after the map is built, so that output from the parsing can't add to
        // the line count.
        testing::internal::CaptureStderr();
        RefPtr<TileMapLayer> layer = TileMapLayer::createWithMap(map.get(), 7);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(layer);
        EXPECT_EQ(lineCount(message), 1) << message;
        EXPECT_NE(message.find("level 7"), std::string::npos) << message;
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
    EXPECT_FALSE(TileMapLayer::createWithMap(nullptr, 7));
    // A level whose file does not exist: no world, no crash.
    EXPECT_FALSE(TileMapLayer::create(9999));
}

TEST_F(WorldTest, BricksGetPlaceholdersThatGlint) {
    // The inner withRow draws the bricks in row 2, the outer one the ground in row 5. The solid
    // ground cells must add nothing to brickItems, hence exactly four entries below.
    auto layer = world(withRow(withRow(kEmpty, 2, ".Bb?.h.."), 5, "========"));
    ASSERT_TRUE(layer);
    struct Case {
        int column;
        SpriteType kind;
    };
    const Case cases[] = {{1, kSpBrick}, {2, kSpBrick2}, {3, kSpCoinBrick}, {5, kSpHiddenBrick}};
    ASSERT_EQ(LevelLists::get().brickItems.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int index = layer->getTileIndex(c.column, 2);
        // The key is asserted before the lookup because brick is dereferenced straight away, and a
        // cell without an entry has no placeholder to give.
        ASSERT_TRUE(LevelLists::get().brickItems.count(index));
        Character* brick = LevelLists::get().brickItems[index].get();
        EXPECT_EQ(brick->getTag(), c.kind);
        EXPECT_EQ(brick->getParent(), layer.get());
        // Placeholders sit on the centre of their cell. Rows count from the top but y from the
        // bottom: row 2 of 6 gives (5 - 2) * 52 + 26 = 182, and column 1 gives x = 78.
        EXPECT_EQ(brick->getPosition(), Vec2f(float(c.column * 52 + 26), 182));
        EXPECT_EQ(brick->getAnchorPoint(), Vec2f(0.5f, 0.5f));
        // Placeholders take no part in the frame update.
        EXPECT_EQ(std::count(LevelLists::get().cachedCharacters.begin(), LevelLists::get().cachedCharacters.end(), brick), 0);
        // The tile stays in the map: the bricks are solid through their GIDs.
        EXPECT_NE(layer->itemsLayer->getTileGIDAt(Vec2f(float(c.column), 2)), 0u);
        // A hidden brick differs in three ways: its placeholder is invisible, its tile is
        // invisible although the GID stays, and it has neither a running action nor a cached
        // "live" action.
        const bool hidden = c.kind == kSpHiddenBrick;
        EXPECT_EQ(brick->isVisible(), !hidden);
        EXPECT_EQ(layer->itemsLayer->getTileAt(Vec2f(float(c.column), 2))->isVisible(), !hidden);
        EXPECT_EQ(brick->getNumberOfRunningActions(), hidden ? 0u : 1u);
        EXPECT_EQ(brick->actionCache.count("live"), hidden ? 0u : 1u);
    }

    // Every 3 seconds the visible bricks play "live" once.
    SpriteFrame* before = LevelLists::get().brickItems[layer->getTileIndex(1, 2)]->getSpriteFrame();
    // 60 frames make one second, so 179 frames end just short of the 3 seconds and the picture
    // must not have changed yet. The 3 frames after that carry the clock past the mark.
    runFrames(179);
    EXPECT_EQ(LevelLists::get().brickItems[layer->getTileIndex(1, 2)]->getSpriteFrame(), before);
    runFrames(3);
    Character* brick = LevelLists::get().brickItems[layer->getTileIndex(1, 2)].get();
    // The action that was running from the start goes on, and the "live" animation now runs beside
    // it.
    EXPECT_EQ(brick->getNumberOfRunningActions(), 2u);
    EXPECT_NE(brick->getSpriteFrame(), before);
}

// A cell has one index for both layers, so the placeholder made from "Info" replaces the one from
// "Items" in brickItems. The replaced one lives on as a child of the layer.
TEST_F(WorldTest, ABrickInBothLayersKeepsOnlyTheInfoPlaceholder) {
    auto layer = world(withRow(kEmpty, 2, "..B....."), withRow(kEmpty, 2, "..b....."));
    ASSERT_TRUE(layer);
    ASSERT_EQ(LevelLists::get().brickItems.size(), 1u);
    Character* kept = LevelLists::get().brickItems[layer->getTileIndex(2, 2)].get();
    EXPECT_EQ(kept->getTag(), kSpBrick2);
    // Both placeholders were added to the layer; only the second is reachable.
    EXPECT_EQ(childrenTagged(layer.get(), kSpBrick).size(), 1u);
    EXPECT_EQ(childrenTagged(layer.get(), kSpBrick2).size(), 1u);
}

TEST_F(WorldTest, HurtingTilesJoinTheFrameUpdateAndStayVisible) {
    auto layer = world(withRow(kEmpty, 5, "==xx===="));
    ASSERT_TRUE(layer);
    const auto marks = childrenTagged(layer.get(), kSpHurtTile);
    // The count has to stop the test when it is wrong, since the marks are indexed next. They come
    // in child order, here column 2 (x = 130) before column 3 (x = 182).
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->getPosition(), Vec2f(130, 26));
    EXPECT_EQ(marks[1]->getPosition(), Vec2f(182, 26));
    // Unlike the brick placeholders, a hurting tile's object must be listed in cachedCharacters,
    // and only once.
    for (Character* mark : marks)
        EXPECT_EQ(std::count(LevelLists::get().cachedCharacters.begin(), LevelLists::get().cachedCharacters.end(), mark), 1);
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(2, 5)), kGidHurt);
    EXPECT_TRUE(layer->itemsLayer->getTileAt(Vec2f(2, 5))->isVisible());
}

TEST_F(WorldTest, PowerUpsUnderBricksAreHiddenAndFoundLater) {
    // Heart and star in "Items" under bricks of "Info"; a clock in "Info" under a brick of "Items".
    auto layer = world(withRow(kEmpty, 2, ".+.*.B.."), withRow(kEmpty, 2, ".B.B.t.."));
    ASSERT_TRUE(layer);
    struct Case {
        int column;
        TMXLayer* holder;
        SpriteType kind;
    };
    // The holder is the layer with the power-up, not the one with the brick: columns 1 and 3 have
    // the brick in "Info", column 5 has it in "Items".
    const Case cases[] = {{1, layer->itemsLayer, kSpHeart}, {3, layer->itemsLayer, kSpStar},
                          {5, layer->infoLayer, kSpClock}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Vec2f cell(float(c.column), 2);
        // The tile is only made invisible. Its GID stays in the layer, and the kind can still be
        // asked for by position afterwards.
        EXPECT_NE(c.holder->getTileGIDAt(cell), 0u);
        EXPECT_FALSE(c.holder->getTileAt(cell)->isVisible());
        EXPECT_EQ(layer->powerupTagForPosition(Vec2f(float(c.column * 52 + 26), 182)), c.kind);
        EXPECT_TRUE(childrenTagged(layer.get(), c.kind).empty()) << "nothing is spawned at set-up";
    }
    // Columns 0 and 2 are empty in both layers, so the lookup has to answer kSpNone there.
    EXPECT_EQ(layer->powerupTagForPosition({26, 182}), kSpNone);
    EXPECT_EQ(layer->powerupTagForPosition({130, 182}), kSpNone);
}

TEST_F(WorldTest, ThePowerUpOfInfoIsFoundFirst) {
    // The heart and the clock share column 2 and no brick is involved, so only the order in which
    // the layers are searched decides the answer.
    auto layer = world(withRow(kEmpty, 2, "..+....."), withRow(kEmpty, 2, "..t....."));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->powerupTagForPosition({130, 182}), kSpClock);
}

TEST_F(WorldTest, StartAndGoalTilesLeaveTheMap) {
    // The armature must be registered before the world is built, because the goal is made during
    // set-up.
    registerGoalArmature();
    // Two start tiles: the last one visited (column by column) wins.
    auto layer = world(withRow(withRow(kEmpty, 1, "@......."), 4, "...@..F."));
    ASSERT_TRUE(layer);
    // Start and goal are the middle of the cell's bottom edge, not its centre: row 4 gives y = (5
    // - 4) * 52 = 52. Had the first start tile won, the position would be (26, 208).
    EXPECT_EQ(layer->heroStartPos, Vec2f(3 * 52 + 26, 52));
    EXPECT_EQ(layer->goalPos, Vec2f(6 * 52 + 26, 52));
    // The start tile that lost, at (0, 1), has to be cleared as well.
    for (Vec2f cell : {Vec2f(0, 1), Vec2f(3, 4), Vec2f(6, 4)}) EXPECT_EQ(layer->itemsLayer->getTileGIDAt(cell), 0u);

    // The goal is searched for by type because childrenTagged returns only Character objects.
    Armature* goal = nullptr;
    for (const auto& child : layer->getChildren())
        if (auto* a = dynamic_cast<Armature*>(child.get())) goal = a;
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->getArmatureName(), "end");
    EXPECT_EQ(goal->getPosition(), layer->goalPos);
    EXPECT_EQ(goal->getAnimation()->getCurrentMovementID(), "run");
    EXPECT_FLOAT_EQ(goal->getAnimation()->getSpeedScale(), 0.4f);
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty()) << "the goal is a plain armature, no actor";
    // The manager is global, so the entry is taken out again to keep it from reaching other tests.
    // A failed ASSERT above skips this line.
    ArmatureDataManager::getInstance()->removeArmatureData("end");
}

TEST_F(WorldTest, AGoalWithoutItsArmatureStillCounts) {
    // Removing the entry here makes the test independent of whatever ran before it.
    ArmatureDataManager::getInstance()->removeArmatureData("end");
    testing::internal::CaptureStderr();
    auto layer = world(withRow(kEmpty, 4, "......F."));
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(layer);
    // No picture: the tile stays to mark the goal, which is where it was.
    EXPECT_EQ(layer->goalPos, Vec2f(338, 52));
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(6, 4)), kGidEnd);
    EXPECT_NE(message.find("armature \"end\""), std::string::npos) << message;
}

TEST_F(WorldTest, TilesThatSpawnNothingStay) {
    // The same four tiles lie in row 5 of "Items" and row 1 of "Info", so both layers are checked
    // for tiles that are neither cleared nor turned into objects.
    auto layer = world(withRow(kEmpty, 5, "=gi!===="), withRow(kEmpty, 1, "=gi!...."));
    ASSERT_TRUE(layer);
    for (TMXLayer* l : {layer->itemsLayer, layer->infoLayer}) {
        const float row = l == layer->itemsLayer ? 5 : 1;
        EXPECT_EQ(l->getTileGIDAt(Vec2f(0, row)), kGidSolid);
        EXPECT_EQ(l->getTileGIDAt(Vec2f(1, row)), kGidBg);
        EXPECT_EQ(l->getTileGIDAt(Vec2f(2, row)), kGidInert);
        EXPECT_EQ(l->getTileGIDAt(Vec2f(3, row)), kGidUnknown);
    }
    EXPECT_EQ(layer->getChildrenCount(), 1u);   // the map alone
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
}

// Water and lava are pictures in the pits: nothing solid, nothing spawned;
// their surfaces roll, each cell swapping to its other frame every half second.
TEST_F(WorldTest, WaterAndLavaAreOnlyPicturesWhoseSurfacesRoll) {
    // The upper row of each pit holds the surface tiles, the lower row the body. "Info" adds one
    // more water surface in column 4, over a solid tile of "Items".
    auto layer = world(withRow(withRow(kEmpty, 4, "==;;==(("), 5, "==::==ll"), withRow(kEmpty, 4, "....;..."));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getChildrenCount(), 1u);   // the map alone
    // Column 4 is left out on purpose: "Items" has solid ground there, whatever "Info" shows.
    for (float x : {2.0f, 3.0f, 6.0f, 7.0f})
        for (float y : {4.0f, 5.0f}) {
            const Vec2f p(x * 52 + 26, (5 - y) * 52 + 26);
            EXPECT_FALSE(layer->haveSolid(p, true)) << x << ", " << y;
        }
    // Samples a water and a lava surface of "Items", a water cell below the surface and the
    // surface in "Info". The third must stay the same throughout, since only surfaces roll.
    auto frames = [&] {
        return std::vector<uint32_t>{layer->itemsLayer->getTileGIDAt(Vec2f(2, 4)), layer->itemsLayer->getTileGIDAt(Vec2f(6, 4)),
                                     layer->itemsLayer->getTileGIDAt(Vec2f(2, 5)), layer->infoLayer->getTileGIDAt(Vec2f(4, 4))};
    };
    const std::vector<uint32_t> first{kGidWaterTop, kGidLavaTop, kGidWater, kGidWaterTop};
    const std::vector<uint32_t> second{kGidWaterTop2, kGidLavaTop2, kGidWater, kGidWaterTop2};
    EXPECT_EQ(frames(), first);
    // Half a second is 30 frames. After 31 the first swap is done, and after 61 the second one has
    // brought the first pictures back.
    runFrames(31);
    EXPECT_EQ(frames(), second);
    runFrames(30);
    EXPECT_EQ(frames(), first);
}

TEST_F(WorldTest, PickUpsFromTheMap) {
    auto layer = world(withRow(kEmpty, 3, ".o.p...."));
    ASSERT_TRUE(layer);
    const auto gold = childrenTagged(layer.get(), kSpGold);
    const auto bullets = childrenTagged(layer.get(), kSpBulletPowerup);
    ASSERT_EQ(gold.size(), 1u);
    ASSERT_EQ(bullets.size(), 1u);
    // Pick-ups are placed by their centre: column 1 and row 3 give (52 + 26, 2 * 52 + 26) = (78,
    // 130).
    EXPECT_EQ(gold[0]->getPosition(), Vec2f(78, 130));
    EXPECT_EQ(gold[0]->getAnchorPoint(), Vec2f(0.5f, 0.5f));
    EXPECT_EQ(gold[0]->currentActionName, "live");
    EXPECT_EQ(bullets[0]->getPosition(), Vec2f(182, 130));
    EXPECT_EQ(LevelLists::get().cachedCharacters.size(), 2u);
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(1, 3)), 0u);
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(3, 3)), 0u);
    // The bullet pick-up turns once every 4 seconds.
    runFrames(60);
    // 60 frames are one second, a quarter of the turn, so 90 degrees. The tolerance allows for
    // rounding in the summed frame times.
    EXPECT_NEAR(bullets[0]->getRotation(), 90, 0.01);
}

TEST_F(WorldTest, GemsAreNumberedInVisitingOrder) {
    // Visiting order: column 0 (row 4); column 1: row 1 of "Info", then row 3 of "Items"; column 3.
    const auto items = withRow(withRow(kEmpty, 3, ".e......"), 4, "e.......");
    const auto info = withRow(withRow(kEmpty, 1, ".e......"), 0, "...e....");
    struct Case {
        const char* what;
        // Entry 0 stands for "gem1". There are three flags but four gems on this map, so "gem4"
        // has no flag of its own and is placed in both cases.
        std::array<bool, 3> found;
        std::vector<std::pair<std::string, Vec2f>> placed;   // names and positions
    };
    const Case cases[] = {
        {"first visit", {false, false, false},
         {{"gem1", {26, 52}}, {"gem2", {78, 208}}, {"gem3", {78, 104}}, {"gem4", {182, 260}}}},
        {"retry after the second gem was found", {false, true, false},
         {{"gem1", {26, 52}}, {"gem3", {78, 104}}, {"gem4", {182, 260}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is global and the loop builds two worlds, so the characters of the first are
        // dropped before the second is set up.
        LevelLists::get().cachedCharacters.clear();
        // Must be set before world() is called, because the set-up decides there which gems to
        // place.
        data->levelGemFound = c.found;
        auto layer = world(items, info);
        ASSERT_TRUE(layer);
        const auto gems = childrenTagged(layer.get(), kSpGem);
        ASSERT_EQ(gems.size(), c.placed.size());
        for (size_t i = 0; i < gems.size(); ++i) {
            // A found gem still uses up its number: on the retry "gem2" is missing and the next
            // one is "gem3", not renumbered. This keeps names and flags matched between visits.
            EXPECT_EQ(gems[i]->getName(), c.placed[i].first);
            EXPECT_EQ(gems[i]->getPosition(), c.placed[i].second) << c.placed[i].first;
            EXPECT_EQ(gems[i]->getAnchorPoint(), Vec2f(0.5f, 0));
            EXPECT_EQ(gems[i]->velocity, Vec2f(0, 0));
        }
        // The index ends one past the last gem, at 5 for four gems, also on the retry where only
        // three were placed.
        EXPECT_EQ(layer->gemIndex, 5);
        // A gem found earlier is removed from the map all the same.
        EXPECT_EQ(layer->infoLayer->getTileGIDAt(Vec2f(1, 1)), 0u);
        // Takes this world out of the running scene so that it isn't still there beside the next
        // one.
        layer->removeFromParent();
    }
}

TEST_F(WorldTest, ClassBackedKindsGoThroughTheRegistry) {
    struct Call {
        SpriteType kind;
        Vec2f position, velocity;
    };
    std::vector<Call> calls;
    auto recorder = [&calls](SpriteType kind) {
        // kind is copied because it is a parameter of the outer lambda, which has returned by the
        // time of the call. calls is held by reference, so these spawners may run only while this
        // test's vector exists.
        return [&calls, kind](TileMapLayer&, Vec2f p, Vec2f v) {
            calls.push_back({kind, p, v});
            // Both kinds report success in the same way, so the difference further down, where the
            // bridge's tile stays and the lift's goes, comes from the kind and not from this
            // result.
            return true;
        };
    };
    // Spawners have to be registered before world(), which calls them while it goes through the
    // tiles.
    ASSERT_TRUE(SpawnRegistry::registerSpawner(kSpBridge, recorder(kSpBridge)));
    ASSERT_TRUE(SpawnRegistry::registerSpawner(kSpLift, recorder(kSpLift)));
    EXPECT_FALSE(SpawnRegistry::registerSpawner(kSpGold, recorder(kSpGold)));   // built here, not by a class

    // A lift with three cells to its right holding all sorts, in both layers,
    // and a cell beyond them; a bridge; a walker with no spawner yet.
    const auto items = withRow(withRow(kEmpty, 2, ".-=Be=.."), 4, "_.n.n...");
    const auto info = withRow(kEmpty, 2, "..h=t==.");
    testing::internal::CaptureStderr();
    auto layer = world(items, info);
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(layer);

    // The bridge comes first although its row lies lower, because column 0 is visited before
    // column 1.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, kSpBridge);
    EXPECT_EQ(calls[0].position, Vec2f(0, 52));
    EXPECT_EQ(calls[1].kind, kSpLift);
    // The registry passes the bottom left corner of the cell: column 1 gives x = 52 and row 2
    // gives y = 3 * 52 = 156. Gems, in contrast, are placed at the middle of the bottom edge.
    EXPECT_EQ(calls[1].position, Vec2f(52, 156));
    EXPECT_EQ(calls[1].velocity, Vec2f(0, 0));
    // The bridge keeps its picture.
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(0, 4)), kGidBridge);
    // The lift's cell and the three to its right are empty in both layers.
    for (float c = 1; c <= 4; ++c) {
        EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(c, 2)), 0u) << c;
        EXPECT_EQ(layer->infoLayer->getTileGIDAt(Vec2f(c, 2)), 0u) << c;
    }
    // Column 5 is the first cell past the cleared stretch and shows that the clearing stops after
    // three cells in both layers.
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(5, 2)), kGidSolid);
    EXPECT_EQ(layer->infoLayer->getTileGIDAt(Vec2f(5, 2)), kGidSolid);
    // Cleared before the set-up reached them: nothing was made from them.
    EXPECT_TRUE(childrenTagged(layer.get(), kSpGem).empty());
    // Without a spawner the walkers' tiles stay, with one message for both.
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(2, 4)), kGidNormal1);
    EXPECT_EQ(lineCount(message), 1) << message;
    EXPECT_NE(message.find("kind 16"), std::string::npos) << message;
}

TEST_F(WorldTest, AMissingFrameSkipsTheObjectWithOneMessage) {
    // Only the first of the gold frames is removed, and that alone must prevent the object. SetUp
    // adds the frames again for the next test.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("gold/gold0001.png");
    testing::internal::CaptureStderr();
    auto layer = world(withRow(kEmpty, 3, ".o.o...."));
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(childrenTagged(layer.get(), kSpGold).empty());
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
    // As no object was made, the tiles keep their GIDs. Two gold tiles fail here, yet only one
    // message is expected.
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(1, 3)), kGidGold);
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(3, 3)), kGidGold);
    EXPECT_EQ(lineCount(message), 1) << message;
    EXPECT_NE(message.find("gold/gold0001.png"), std::string::npos) << message;
    // A direct call meets the same missing frame and has to report the failure through its result.
    EXPECT_FALSE(layer->createSpAtPos(kSpGold, {0, 0}, {0, 0}, {0, 0}));
}
