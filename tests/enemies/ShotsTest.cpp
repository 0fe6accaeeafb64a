// A bullet fired from the ground meets every kind of enemy that stands,
// walks, flies or leaps in front of the hero, through the real frame update.
#include "EnemiesTestKit.h"

#include "actors/Boss.h"
#include "actors/Bullet.h"
#include "actors/LiftAndFlyerSpawners.h"
#include "engine/armature/Bone.h"
#include "world/LevelLists.h"

namespace enemytest {
namespace {

enum class Outcome { Knocked, SpentOnIt, BossHurt, PassesThrough };

struct ShotCase {
    char cell;
    Outcome outcome;
};

class ShotsTest : public EnemiesTest {
protected:
    void SetUp() override {
        EnemiesTest::SetUp();
        registerLiftAndFlyerSpawners();   // the bullet and the flyers
    }

    // The enemy in front of the hero: the first character of the level that is not a bullet.
    Character* enemy() const {
        for (const auto& c : LevelLists::get().cachedCharacters)
            if (c->getTag() != kSpBullet) return c.get();
        return nullptr;
    }

    // Whether e's box, moving on as it moved in the last two frames, will
    // overlap the band the bullet sweeps when a bullet fired now from x
    // reaches it; the bullet flies at 13.
    bool meetsTheShotBand(Character* e, float x, float bandBottom, float bandTop) {
        const RectF box = hitBox(e);
        const float vy = box.getMinY() - lastBottom_, ay = vy - lastSpeed_;
        lastSpeed_ = vy;
        lastBottom_ = box.getMinY();
        const float frames = std::max(0.0f, (box.getMinX() - x) / std::max(13 - e->velocity.x, 1.0f));
        const float dy = vy * frames + 0.5f * ay * frames * frames;
        return box.getMinY() + dy < bandTop - 4 && box.getMaxY() + dy > bandBottom + 4;
    }

    // The union of e's hit shapes where the frame update places them.
    static RectF hitBox(Character* e) {
        RectF all;
        bool any = false;
        Vec2f p = e->getPosition();
        if (e->getTag() == kSpSewer) p = p + e->armature->getPosition();
        for (int i = 1; i <= 9; ++i) {
            engine::Bone* bone = e->armature->getBone("c" + std::to_string(i));
            if (!bone || !bone->hasDisplay()) continue;
            const RectF d = bone->getDisplayBoundingBox();
            const RectF r(p.x + d.origin.x, p.y + d.origin.y, d.size.width, d.size.height);
            all = any ? all.unionWithRect(r) : r;
            any = true;
        }
        return any ? all : frameBox(e);
    }

    float lastBottom_ = 0, lastSpeed_ = 0;
};

TEST_F(ShotsTest, OneShotFromFlatGroundMeetsEveryKindInFrontOfTheHero) {
    const ShotCase cases[] = {
        {'n', Outcome::Knocked},   {'a', Outcome::Knocked},         {'A', Outcome::Knocked},
        {'^', Outcome::Knocked},   {'u', Outcome::Knocked},         {'f', Outcome::Knocked},
        {'2', Outcome::Knocked},   {'m', Outcome::Knocked},         {'w', Outcome::Knocked},
        {'|', Outcome::SpentOnIt}, {'j', Outcome::SpentOnIt},       {'Z', Outcome::BossHurt},
        {'y', Outcome::PassesThrough},
    };
    for (const ShotCase& k : cases) {
        SCOPED_TRACE(std::string("cell ") + k.cell);
        TearDown();
        SetUp();
        std::vector<std::string> rows(10, std::string(30, '.'));
        rows.push_back(std::string(30, '='));
        rows[9][3] = '@';
        rows[9][11] = k.cell;
        writeLevel(953, rows);
        ASSERT_TRUE(startLevel(953));
        data->setBulletNum(5);
        Character* e = enemy();
        ASSERT_TRUE(e);
        // The bullet flies centred 49 above the hero's feet; wait until the
        // enemy will be at that height when the shot gets there.
        const float line = hero->getPositionY() + 49;
        const float half = SpriteFrameCache::getInstance()->getSpriteFrameByName("bullet.png")->getOriginalSize().height / 2;
        int waited = 0;
        meetsTheShotBand(e, 0, 0, 0);
        runFrames(1);
        meetsTheShotBand(e, 0, 0, 0);
        while (waited < 400 && !(e->isActive && meetsTheShotBand(e, hero->getPositionX(), line - half, line + half))) {
            runFrames(1);
            ++waited;
        }
        ASSERT_LT(waited, 400) << "the enemy never crossed the shot line";
        ASSERT_EQ(hero->direction, 1);
        hero->fire();
        runFrames(1);
        Bullet* b = first<Bullet>();
        ASSERT_TRUE(b);
        for (int i = 0; i < 60 && !b->isSpent && !b->isRemovable; ++i) runFrames(1);
        switch (k.outcome) {
            case Outcome::Knocked:
                EXPECT_TRUE(b->isSpent);
                EXPECT_TRUE(e->isHit);
                break;
            case Outcome::SpentOnIt:
                EXPECT_TRUE(b->isSpent);
                EXPECT_FALSE(e->isHit);
                break;
            case Outcome::BossHurt:
                EXPECT_TRUE(b->isSpent);
                EXPECT_FLOAT_EQ(static_cast<Boss*>(e)->hp, 80);
                break;
            case Outcome::PassesThrough:
                EXPECT_FALSE(b->isSpent);
                EXPECT_FALSE(e->isHit);
                break;
        }
    }
}

}  // namespace
}  // namespace enemytest
