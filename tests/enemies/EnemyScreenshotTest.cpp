// Pictures to look at: every ground enemy, the turret with a shot, and the
// boss level in the play scene, drawn headless by the software renderer and
// kept in the build folder (enemies_*.png).
#include "EnemiesTestKit.h"

#include "actors/BatteryAttack.h"
#include "actors/Boss.h"
#include "actors/Sewer.h"
#include "engine/ui/LoadingBar.h"
#include "world/LevelLists.h"

namespace enemytest {
namespace {

class EnemyScreenshotTest : public EnemiesTest {};

TEST_F(EnemyScreenshotTest, TheGroundEnemiesAndTheTurretOnScreen) {
    ASSERT_TRUE(world({"......................", "......................", "......................",
                       "..n..a..A...^..|.u..T.", "======================", "######################"}));
    addHero(corner(0, 3) + Vec2f(26, 0));
    BatteryAttack* turret = first<BatteryAttack>();
    turret->step();
    ASSERT_EQ(queued(kSpBatteryAttackBullet), 1);
    ASSERT_TRUE(LevelLists::get().tileMapLayer->createSpAtPos(kSpBatteryAttackBullet, LevelLists::get().spInfos[0]->position, {0, 0}, {0, 0}));
    LevelLists::get().spInfos.clear();
    runFrames(30);   // the sewer is still almost up
    EXPECT_GT(screenshot("enemies_ground"), 30u);

    Sewer* sewer = first<Sewer>();
    runFrames(300 - 30);   // now sunk out of its window
    ASSERT_LT(sewer->armature->getPositionY(), -100);
    EXPECT_GT(screenshot("enemies_sewer_sunk"), 30u);
}

TEST_F(EnemyScreenshotTest, TheBossLevelWithTheBossAndItsBar) {
    ASSERT_TRUE(std::filesystem::exists(contentDir() + "/levels/90.pvr.ccz")) << "the boss level is not built";
    ASSERT_TRUE(startLevel(90));
    std::vector<Boss*> bosses = all<Boss>();
    ASSERT_EQ(bosses.size(), 1u);
    Boss* boss = bosses[0];
    ASSERT_TRUE(boss->hpBar);
    runFrames(40);
    EXPECT_TRUE(boss->isVisible());
    boss->hit(Vec2f(10, 0));
    boss->hit(Vec2f(10, 0));
    runFrames(20);
    EXPECT_FLOAT_EQ(boss->hpBar->getPercent(), 80);
    EXPECT_GT(screenshot("enemies_boss"), 30u);
}

}  // namespace
}  // namespace enemytest
