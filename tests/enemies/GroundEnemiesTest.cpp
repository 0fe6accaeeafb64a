// The ground enemies on small levels with the real armatures: where the
// spawner puts them, how they walk, turn and pause, and what the hero's touch,
// a stomp and a bullet do to them.
#include "EnemiesTestKit.h"

#include <functional>

#include "actors/Normal1.h"
#include "actors/NormalAttack.h"
#include "actors/NormalAttack2.h"
#include "actors/Prick.h"
#include "actors/Sewer.h"
#include "actors/Sword.h"
#include "engine/media/ClippingNode.h"
#include "world/LevelLists.h"

namespace enemytest {
namespace {

class GroundEnemiesTest : public EnemiesTest {
protected:
    // Steps c until done() or n steps; answers the steps taken.
    static int stepUntil(Character* c, const std::function<bool()>& done, int n = 400) {
        // done() is asked after the step, never before it, so a condition that already holds still
        // costs one step and the smallest answer is 1. A lambda passed as done() may also record
        // values, as it runs once per step.
        for (int i = 1; i <= n; ++i) {
            c->step();
            if (done()) return i;
        }
        // -1 stands for "not within n steps"; callers therefore check the answer against 0 before
        // using it.
        return -1;
    }

    // The enemy drawn as cell, alone on a floor, met by the hero walking into
    // it or landing on it: the hero loses a life, and the enemy neither dies
    // nor bounces him.
    void expectTheHeroHurt(char cell, bool fromAbove) {
        TearDown();
        SetUp();
        ASSERT_TRUE(world({"........", std::string("...") + cell + "....", "========"}));
        Character* e = LevelLists::get().cachedCharacters[0].get();
        addHero(Vec2f(0, 0));
        data->initBloodNum();
        const int lives = data->bloodNum;
        if (fromAbove)
            heroLandsOn(e);
        else
            heroWalksInto(e);
        heroTouches(e);
        EXPECT_EQ(data->bloodNum, lives - 1);
        EXPECT_FALSE(e->isDying);
        EXPECT_FALSE(hero->bounceRequested);
        EXPECT_EQ(queued(kSpCoin), 0);
    }
};

// --- spawning -------------------------------------------------------------------

struct PlacementCase {
    char cell;
    int tag;
    const char* armature;
    SizeF contentSize;
    Vec2f fromCorner;   // where it stands, from the cell's bottom-left corner
    // Casts to the expected class. The row for 'a' must also rule out NormalAttack2, because a
    // cast to a base class accepts objects of a derived one as well.
    std::function<bool(Character*)> isClass;
};

TEST_F(GroundEnemiesTest, EachKindIsBuiltPlacedAndTaggedAsItsRowSays) {
    const PlacementCase cases[] = {
        {'n', kSpNormal1, "normal1", {58, 40}, {26, 0}, [](Character* c) { return dynamic_cast<Normal1*>(c); }},
        {'a', kTagNormalAttack, "normal_attack", {56, 45}, {26, 0},
         [](Character* c) { return dynamic_cast<NormalAttack*>(c) && !dynamic_cast<NormalAttack2*>(c); }},
        {'A', kTagNormalAttack2, "normal_attack2", {56, 45}, {26, 0},
         [](Character* c) { return dynamic_cast<NormalAttack2*>(c); }},
        {'^', kSpPrick, "prick", {120, 56}, {26, 0}, [](Character* c) { return dynamic_cast<Prick*>(c); }},
        {'|', kSpSword, "sword", {56, 40}, {26, 26}, [](Character* c) { return dynamic_cast<Sword*>(c); }},
        {'u', kSpSewer, "sewer", {0, 0}, {0, 0}, [](Character* c) { return dynamic_cast<Sewer*>(c); }},
    };
    for (const PlacementCase& k : cases) {
        SCOPED_TRACE(std::string("cell ") + k.cell);
        TearDown();
        SetUp();
        TileMapLayer* layer = world({"......", std::string("..") + k.cell + "...", "======"});
        ASSERT_TRUE(layer);
        ASSERT_EQ(LevelLists::get().cachedCharacters.size(), 1u);
        Character* c = LevelLists::get().cachedCharacters[0].get();
        EXPECT_TRUE(k.isClass(c));
        EXPECT_EQ(c->getTag(), k.tag);
        EXPECT_EQ(c->getParent(), layer);
        EXPECT_EQ(c->getPosition(), corner(2, 1) + k.fromCorner);
        EXPECT_EQ(c->getContentSize(), k.contentSize);
        EXPECT_EQ(c->getAnchorPoint(), Vec2f(0.5f, 0));
        EXPECT_FALSE(c->isActive);
        ASSERT_TRUE(c->armature);
        EXPECT_EQ(c->armature->getArmatureName(), k.armature);
        EXPECT_EQ(c->armature->getAnimation()->getCurrentMovementID(), "run");
        EXPECT_TRUE(c->armature->getAnimation()->isPlaying());
        // The object took the tile's place.
        EXPECT_EQ(layer->getGidAt(corner(2, 1) + Vec2f(26, 26), layer->itemsLayer), 0u);
    }
}

TEST_F(GroundEnemiesTest, AnimationSpeedIsTheArmatureCharactersExceptSwordAndSewer) {
    const std::pair<char, float> cases[] = {{'n', 0.4f}, {'a', 0.4f}, {'A', 0.4f}, {'^', 0.4f}, {'|', 0.5f}, {'u', 1.0f}};
    for (auto [cell, speed] : cases) {
        SCOPED_TRACE(std::string("cell ") + cell);
        TearDown();
        SetUp();
        ASSERT_TRUE(world({std::string(".") + cell + "..", "===="}));
        ASSERT_EQ(LevelLists::get().cachedCharacters.size(), 1u);
        EXPECT_FLOAT_EQ(LevelLists::get().cachedCharacters[0]->armature->getAnimation()->getSpeedScale(), speed);
    }
}

// --- walking --------------------------------------------------------------------

TEST_F(GroundEnemiesTest, AReleasedWalkerFliesRightAndWalksLeftAtSpeedOneOnceItStands) {
    TileMapLayer* layer = world({std::string(30, '.'), std::string(30, '.'), std::string(30, '.'), std::string(30, '=')});
    ASSERT_TRUE(layer);
    ASSERT_TRUE(layer->createSpAtPos(kSpNormal1, corner(2, 2), Vec2f(10, 10), Vec2f(0, 0)));
    Normal1* n = first<Normal1>();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->velocity, Vec2f(10, 10));
    const Vec2f start = n->getPosition();
    float highest = start.y;
    // The height is noted before the flag is answered, so the landing step counts too and the peak
    // of the flight is not lost.
    const int landed = stepUntil(n, [&] {
        highest = std::max(highest, n->getPositionY());
        return n->onGroundFlag;
    });
    ASSERT_GT(landed, 0);
    EXPECT_GT(highest, start.y + 40);
    // The landing step itself still moves by the full 10, so the distance is 10 times all steps
    // taken. The change to walking speed comes one step later.
    EXPECT_FLOAT_EQ(n->getPositionX(), start.x + 10.0f * float(landed));   // 10 kept until it lands
    n->step();
    EXPECT_FLOAT_EQ(n->velocity.x, -1);
    // Measured after the step that changed the speed, so the next step shows a plain move by -1
    // with nothing left of the flight.
    const float x = n->getPositionX();
    n->step();
    EXPECT_FLOAT_EQ(n->getPositionX(), x - 1);
}

// A requested velocity of zero means "none given": the walker keeps its own (-1, 0) instead of
// standing still.
TEST_F(GroundEnemiesTest, AWalkerRequestedWithoutVelocityKeepsTheDefault) {
    TileMapLayer* layer = world({"....", "===="});
    ASSERT_TRUE(layer->createSpAtPos(kSpNormal1, corner(1, 0), Vec2f(0, 0), Vec2f(0, 0)));
    EXPECT_EQ(first<Normal1>()->velocity, Vec2f(-1, 0));
}

// Normal1 and its kind reset any other speed to 1 leftwards on the ground;
// speed 1 rightwards stays; the prick steps as a plain character.
TEST_F(GroundEnemiesTest, OnTheGroundOnlyTheStompableWalkersResetTheirSpeed) {
    struct Case {
        char cell;
        float speed, after;
    } cases[] = {{'n', 1, 1}, {'n', 3, -1}, {'n', -2.5f, -1}, {'a', 3, -1}, {'^', -2, -2}, {'^', 1.5f, 1.5f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("cell ") + k.cell + " speed " + std::to_string(k.speed));
        TearDown();
        SetUp();
        ASSERT_TRUE(world({std::string(20, '.'), std::string(8, '.') + k.cell + std::string(11, '.'),
                           std::string(20, '=')}));
        Character* c = LevelLists::get().cachedCharacters[0].get();
        c->velocity.x = k.speed;
        for (int i = 0; i < 5; ++i) c->step();   // lands at the first step
        EXPECT_TRUE(c->onGroundFlag);
        EXPECT_FLOAT_EQ(c->velocity.x, k.after);
    }
}

// The platform spans columns 1 to 4, x 52 to 260, and the walker starts at x 130. At one unit a
// step it needs 78 steps to bring its middle to the ledge, so 200 steps leave room for its body to
// clear the edge and fall.
TEST_F(GroundEnemiesTest, AWalkerWalksOffALedgeAndFalls) {
    ASSERT_TRUE(world({"......", "..n...", ".====.", "......", "======"}));
    Normal1* n = first<Normal1>();
    const float y0 = n->getPositionY();
    ASSERT_GT(stepUntil(n, [&] { return n->getPositionY() < y0 - 20; }, 200), 0);
    EXPECT_LT(n->getPositionX(), 52 + 10);
}

// --- NormalAttack2 at ledges ---------------------------------------------------------

TEST_F(GroundEnemiesTest, NormalAttack2TurnsAtEachLedgeAndStandsStillFor20Frames) {
    // A platform of columns 2 to 5 (x 104 to 312) over a pit.
    ASSERT_TRUE(world({"........", "...A....", "..====..", "........", "........"}));
    NormalAttack2* e = first<NormalAttack2>();
    ASSERT_TRUE(e);
    // One walker does both ledges, so the order is fixed: it starts leftwards, turns at x 104 and
    // then crosses the whole platform, 208 units, to x 312. That fits into the 400 steps
    // stepUntil() allows.
    for (auto [edgeX, leftward] : {std::pair{104.0f, true}, std::pair{312.0f, false}}) {
        SCOPED_TRACE(leftward ? "left ledge" : "right ledge");
        ASSERT_GT(stepUntil(e, [&] { return e->turnPause > 0; }), 0);
        EXPECT_EQ(e->turnPause, 20);
        // It turned as soon as its front corner had passed the ledge.
        if (leftward) {
            // The bounds differ by side because a tile owns its left edge and not its right one: x
            // 104 still lies in column 2, which has ground, while x 312 already belongs to column
            // 6, which has none.
            EXPECT_LT(e->collisionRect.getMinX(), edgeX);
            EXPECT_GT(e->collisionRect.getMinX(), edgeX - 2);
            // The speed is reversed at once, although the walker does not move until the pause has
            // run out.
            EXPECT_FLOAT_EQ(e->velocity.x, 1);
        } else {
            EXPECT_GE(e->collisionRect.getMaxX(), edgeX);
            EXPECT_LT(e->collisionRect.getMaxX(), edgeX + 2);
            EXPECT_FLOAT_EQ(e->velocity.x, -1);
        }
        const Vec2f held = e->getPosition();
        for (int i = 0; i < 20; ++i) {
            e->step();
            EXPECT_EQ(e->getPosition(), held) << "pause step " << i + 1;
        }
        // The count goes down by one per step, so the 20th step still stands still and the 21st is
        // the first to move.
        EXPECT_EQ(e->turnPause, 0);
        e->step();
        EXPECT_FLOAT_EQ(e->getPositionX(), held.x + (leftward ? 1.0f : -1.0f));
        // The platform is the third of five rows, so its top is three tiles above the level's
        // bottom, at 156.
        EXPECT_FLOAT_EQ(e->getPositionY(), 3 * 52.0f);
    }
}

TEST_F(GroundEnemiesTest, NormalAttack2OnADoubleLedgeReversesTwiceKeepsItsWayAndPauses) {
    // One tile of ground, narrower than the walker: no ground under either corner.
    ASSERT_TRUE(world({".....", "..A..", "..=..", ".....", "....."}));
    NormalAttack2* e = first<NormalAttack2>();
    e->step();
    // The case depends on this width: with a walker no wider than the tile, one corner could still
    // find ground and there would be a single reversal.
    ASSERT_GT(e->collisionRect.size.width, 52) << "the walker must overhang the tile on both sides";
    ASSERT_TRUE(e->onGroundFlag);
    // Both corners reverse the speed, -1 to 1 and back to -1, so it ends as it began and the pause
    // is the visible sign of the turn.
    EXPECT_FLOAT_EQ(e->velocity.x, -1);
    EXPECT_EQ(e->turnPause, 20);
}

TEST_F(GroundEnemiesTest, NormalAttack2DoesNotFallDuringItsPauseEvenWithoutGround) {
    TileMapLayer* layer = world({".....", "..A..", "..=..", ".....", "....."});
    NormalAttack2* e = first<NormalAttack2>();
    e->step();
    ASSERT_EQ(e->turnPause, 20);
    // Takes away the one ground tile, aimed at through its centre, after the pause has begun.
    layer->removeTileAtPostion(corner(2, 2) + Vec2f(26, 26), kSpNone);
    const Vec2f held = e->getPosition();
    // Exactly as many steps as the pause holds; one more would already look for the ground.
    for (int i = 0; i < 20; ++i) e->step();
    EXPECT_EQ(e->getPosition(), held);
    // Then it falls: one step to find the ground gone, the next one downwards.
    e->step();
    e->step();
    EXPECT_LT(e->getPositionY(), held.y);
}

// --- the hero's touch -------------------------------------------------------------

TEST_F(GroundEnemiesTest, AStompKillsAWalkerBouncesTheHeroAndYieldsOneCoin) {
    for (char cell : {'n', 'a', 'A'}) {
        SCOPED_TRACE(std::string("cell ") + cell);
        TearDown();
        SetUp();
        ASSERT_TRUE(world({"........", std::string("...") + cell + "....", "========"}));
        Character* e = LevelLists::get().cachedCharacters[0].get();
        e->step();
        addHero(Vec2f(0, 0));
        data->initBloodNum();
        const int lives = data->bloodNum;
        heroLandsOn(e);
        takeSounds();
        heroTouches(e);
        EXPECT_TRUE(e->isDying);
        EXPECT_FALSE(e->isHit);
        EXPECT_TRUE(hero->bounceRequested);
        EXPECT_EQ(data->bloodNum, lives);
        EXPECT_EQ(e->armature->getAnimation()->getCurrentMovementID(), "death1");
        EXPECT_FLOAT_EQ(e->armature->getAnimation()->getSpeedScale(), 5);
        ASSERT_EQ(queued(kSpCoin), 1);
        EXPECT_EQ(LevelLists::get().spInfos[0]->position, e->getPosition());
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"Step On"});
        // A dying enemy takes no more touches; it goes a second later.
        heroTouches(e);
        EXPECT_EQ(queued(kSpCoin), 1);
        runFrames(59);
        EXPECT_FALSE(e->isRemovable);
        runFrames(2);
        EXPECT_TRUE(e->isRemovable);
    }
}

TEST_F(GroundEnemiesTest, EveryEnemyHurtsTheHeroWalkingIntoIt) {
    for (char cell : {'n', 'a', 'A', '^', '|', 'u'}) {
        SCOPED_TRACE(std::string("cell ") + cell);
        ASSERT_NO_FATAL_FAILURE(expectTheHeroHurt(cell, /*fromAbove=*/false));
        EXPECT_TRUE(hero->isProtected);
    }
}

TEST_F(GroundEnemiesTest, AStompOnPrickSwordOrSewerHurtsLikeAnyTouch) {
    for (char cell : {'^', '|', 'u'}) {
        SCOPED_TRACE(std::string("cell ") + cell);
        ASSERT_NO_FATAL_FAILURE(expectTheHeroHurt(cell, /*fromAbove=*/true));
    }
}

TEST_F(GroundEnemiesTest, TheInvincibleHeroKnocksAWalkerAwayWithoutAStompOrAHurt) {
    ASSERT_TRUE(world({"........", "...n....", "========"}));
    Normal1* n = first<Normal1>();
    n->step();
    addHero(Vec2f(0, 0));
    // Both flags are set by hand, as no star is taken here.
    hero->isInvincible = true;
    hero->isProtected = true;   // an invincible hero is protected too
    data->initBloodNum();
    const int lives = data->bloodNum;
    heroLandsOn(n);
    heroTouches(n);
    // The hero's position would count as a stomp, so isHit without isDying shows that
    // invincibility takes precedence over it.
    EXPECT_TRUE(n->isHit);
    EXPECT_FALSE(n->isDying);
    EXPECT_EQ(queued(kSpCoin), 0);
    EXPECT_FALSE(hero->bounceRequested);
    EXPECT_EQ(data->bloodNum, lives);
}

// A star taken while the level's start-up protection runs: the star's ten
// seconds outlast the two of the protection, so walkers met at 3 s and at 6 s are knocked
// away and cost no life; one met after the star is over hurts.
TEST_F(GroundEnemiesTest, TheStarTakenAtTheStartKeepsTheHeroUnhurtForItsTenSeconds) {
    std::vector<std::string> rows(10, std::string(40, '.'));
    rows.push_back(std::string(40, '='));
    rows[9][3] = '@';
    rows[9][7] = 'n';   // meets the hero at about 3 s
    rows[9][12] = 'n';  // at about 6 s
    writeLevel(954, rows);
    ASSERT_TRUE(startLevel(954));
    data->initBloodNum();
    data->setBloodNum(3);
    std::vector<Normal1*> walkers = all<Normal1>();
    ASSERT_EQ(walkers.size(), 2u);
    // A star out of a brick, released onto the hero's head.
    LevelLists::get().addSp(kSpStar, hero->getPosition() + Vec2f(26, 40), Vec2f(0, 0));
    runFrames(2);
    ASSERT_TRUE(hero->isInvincible);
    int frame = 2;
    while (frame < 590 && !(walkers[0]->isHit && walkers[1]->isHit)) {
        runFrames(1);
        ++frame;
    }
    EXPECT_TRUE(walkers[0]->isHit);
    EXPECT_TRUE(walkers[1]->isHit);
    EXPECT_GT(frame, 300) << "the second walker is met after the start-up protection";
    EXPECT_EQ(data->bloodNum, 3);
    EXPECT_TRUE(hero->isProtected);

    runFrames(610 - frame);   // the star is over
    EXPECT_FALSE(hero->isInvincible);
    EXPECT_FALSE(hero->isProtected);
    hero->hurt();
    EXPECT_EQ(data->bloodNum, 2);
}

// --- bullets ------------------------------------------------------------------------

TEST_F(GroundEnemiesTest, ABulletKnocksAwayEveryEnemyButTheSword) {
    const std::pair<char, bool> cases[] = {{'n', true}, {'a', true}, {'A', true}, {'^', true}, {'u', true}, {'|', false}};
    for (auto [cell, knocked] : cases) {
        SCOPED_TRACE(std::string("cell ") + cell);
        TearDown();
        SetUp();
        ASSERT_TRUE(world({"........", std::string("...") + cell + "....", "========"}));
        Character* e = LevelLists::get().cachedCharacters[0].get();
        const Vec2f at = e->getPosition();
        takeSounds();
        e->hit(Vec2f(9, 0));
        EXPECT_EQ(e->isHit, knocked);
        if (knocked) {
            EXPECT_EQ(e->velocity, Vec2f(8, 12));
            EXPECT_EQ(takeSounds(), std::vector<std::string>{"Hit"});
            runFrames(241);
            EXPECT_TRUE(e->isRemovable);
        } else {
            EXPECT_EQ(e->getPosition(), at);
            EXPECT_EQ(e->getAnchorPoint(), Vec2f(0.5f, 0));
            EXPECT_TRUE(e->armature->getAnimation()->isPlaying());
            EXPECT_TRUE(takeSounds().empty());
            runFrames(241);
            EXPECT_FALSE(e->isRemovable);
        }
    }
}

// --- fixed enemies ------------------------------------------------------------------

TEST_F(GroundEnemiesTest, SwordAndSewerStayWhereTheyAreAndRideNoLift) {
    for (char cell : {'|', 'u'}) {
        SCOPED_TRACE(std::string("cell ") + cell);
        TearDown();
        SetUp();
        // No ground under them: they do not even fall.
        ASSERT_TRUE(world({"......", std::string("..") + cell + "...", "......", "......"}));
        Character* e = LevelLists::get().cachedCharacters[0].get();
        const Vec2f at = e->getPosition();
        for (int i = 0; i < 30; ++i) e->step();
        e->meetLeft(RectF(0, 0, 52, 52));
        e->meetBottom(RectF(0, 0, 52, 52));
        EXPECT_EQ(e->getPosition(), at);
        EXPECT_FALSE(e->canOnLift());
    }
}

TEST_F(GroundEnemiesTest, SewerIsSeenThroughAWindowAtItsOrigin) {
    ASSERT_TRUE(world({"......", "..u...", "======"}));
    Sewer* s = first<Sewer>();
    ASSERT_TRUE(s && s->armature);
    // The picture hangs two levels down, character, clipping node, armature, so its position is
    // relative to the window and not to the level.
    auto* clip = dynamic_cast<ClippingNode*>(s->armature->getParent());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->getParent(), s);
    EXPECT_EQ(clip->getPosition(), Vec2f(0, 0));
    ASSERT_TRUE(clip->getStencil());
    EXPECT_EQ(clip->getStencil()->getPosition(), Vec2f(0, 0));
    // Two tiles wide and three high; the armature's x of 52 is the middle of that width.
    EXPECT_EQ(clip->getStencil()->getContentSize(), SizeF(104, 156));
    EXPECT_FALSE(clip->isInverted());
    EXPECT_EQ(s->armature->getPosition(), Vec2f(52, 0));
    EXPECT_EQ(s->armature->getLocalZOrder(), 3);
}

// A round takes 180 + 300 + 180 + 120 = 780 frames. Frame 870 is therefore frame 90 of the second
// round, half of the 104 units sunk, and frame 1440 is its frame 660, fully up again.
TEST_F(GroundEnemiesTest, SewerSinksStaysHiddenRisesAndStaysUpOverAndOver) {
    ASSERT_TRUE(world({"......", "..u...", "======"}));
    Sewer* s = first<Sewer>();
    // Frame -> the picture's height in the pipe: sink 3 s, hidden 5 s, rise 3 s, up 2 s.
    const std::pair<int, float> table[] = {{90, -52},  {180, -104}, {300, -104}, {470, -104}, {570, -52},
                                           {660, 0},   {770, 0},    {870, -52},  {960, -104}, {1440, 0}};
    int frame = 0;
    for (auto [at, y] : table) {
        runFrames(at - frame);
        frame = at;
        // The picture moves about 0.58 units a frame, so the tolerance of 2 forgives a shift of
        // some three frames.
        EXPECT_NEAR(s->armature->getPositionY(), y, 2.0) << "frame " << at;
        EXPECT_FLOAT_EQ(s->armature->getPositionX(), 52);
    }
}

TEST_F(GroundEnemiesTest, AShotSewerTumblesAwayWhole) {
    ASSERT_TRUE(world({"......", "..u...", "======"}));
    Sewer* s = first<Sewer>();
    // 120 of the 180 sinking frames put the picture at about -69.
    runFrames(120);   // two thirds sunk
    ASSERT_LT(s->armature->getPositionY(), -60);
    s->hit(Vec2f(-5, 0));
    // The hit lifts the picture back to its raised place, so the whole creature flies off and not
    // just the part that was showing.
    EXPECT_EQ(s->armature->getPosition(), Vec2f(52, 0));
    EXPECT_TRUE(s->isHit);
    EXPECT_EQ(s->velocity, Vec2f(-8, 12));
    // The anchor moves from the feet to the middle, so that a rotation turns the body about its
    // centre.
    EXPECT_EQ(s->getAnchorPoint(), Vec2f(0.5f, 0.5f));
    EXPECT_FALSE(s->armature->getAnimation()->isPlaying());
    const Vec2f at = s->getPosition();
    s->hit_step();
    EXPECT_LT(s->getPositionX(), at.x);
    EXPECT_GT(s->getPositionY(), at.y);
}

// In the play scene the hero beside the pipe is hurt while the creature is
// out of it and left alone while it is sunk.
TEST_F(GroundEnemiesTest, ASewerHurtsOnlyWhileItIsOutOfItsPipe) {
    std::vector<std::string> rows(10, std::string(24, '.'));
    rows.push_back(std::string(24, '='));
    rows[9][3] = 'u';
    rows[9][4] = '@';
    writeLevel(952, rows);
    ASSERT_TRUE(startLevel(952));
    data->initBloodNum();
    data->setBloodNum(3);
    // Frame -> lives: the hero's start protection lasts 2 s, the creature
    // is sinking until 3 s, hidden until 8 s, then rises.
    const std::pair<int, int> table[] = {{100, 3}, {140, 2}, {300, 2}, {470, 2}, {540, 1}};
    int frame = 0;
    // At frame 100 the start protection, 120 frames long, still holds; by 140 it is over while the
    // creature is still sinking, which costs a life. Nothing is lost through the hidden time up to
    // 480, and by 540 a third of the rise has cost the next one.
    for (auto [at, lives] : table) {
        runFrames(at - frame);
        frame = at;
        EXPECT_EQ(data->bloodNum, lives) << "frame " << at;
    }
}

}  // namespace
}  // namespace enemytest
