// The show level 91, which holds every kind of the game but the boss: it
// builds with all of them, and each kind is drawn on screen in a headless
// frame kept as BUILD/flyers/NAME.png to look at.
#include <functional>
#include <map>
#include <set>

#include "FlyersTestKit.h"
#include "kit/SceneShot.h"

#include "engine/Image.h"
#include "engine/VisibleRect.h"
#include "world/LevelLists.h"

namespace flyertest {
namespace {

constexpr int kShowLevel = 91;

class ShowLevelTest : public FlyersTest {
protected:
    void SetUp() override {
        FlyersTest::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(contentDir() + "/levels/91.pvr.ccz"))
            GTEST_SKIP() << "no show level in " << contentDir();
    }

    Character* firstTagged(int tag) const {
        for (const auto& c : LevelLists::get().cachedCharacters)
            if (c->getTag() == tag) return c.get();
        return nullptr;
    }

    // Runs frames with the hero kept from harm until done says so (or the limit).
    void runProtected(int limit, const std::function<bool()>& done = {}) {
        for (int i = 0; i < limit; ++i) {
            hero->isProtected = true;
            runFrames(1);
            if (done && done()) return;
        }
    }

    // Draws the running scene headless and keeps it as BUILD/flyers/NAME.png.
    void shoot(const std::string& name) {
        const testkit::SceneShot shot = testkit::shootRunningScene();
        ASSERT_FALSE(shot.rgba.empty());
        const std::filesystem::path out = std::filesystem::path(BROLT_BINARY_DIR) / "flyers";
        std::filesystem::create_directories(out);
        EXPECT_TRUE(Image::savePNG((out / (name + ".png")).string(), shot.w, shot.h, shot.rgba));
    }

    // Whether x is inside the visible part of the level.
    bool onScreen(Character* x) const {
        const Vec2f s = game->getPosition() + x->getPosition();
        return VisibleRect::getVisibleRect().containsPoint(s);
    }
};

TEST_F(ShowLevelTest, HoldsEveryKindButTheBoss) {
    ASSERT_TRUE(startLevel(kShowLevel));
    std::set<int> tags;
    for (const auto& c : LevelLists::get().cachedCharacters) tags.insert(c->getTag());
    const std::map<int, const char*> expected = {
        {kSpBridge, "bridge"},          {kSpBatteryAttack, "turret"},
        {kSpNormal1, "walker"},         {kSpGhost, "ghost"},
        {kTagNormalAttack, "attacker"}, {kTagNormalAttack2, "ledge turner"},
        {kTagFly2, "hovering fly"},     {kSpPrick, "prick"},
        {kSpFly, "fly"},                {kSpJumpWater, "water jumper"},
        {kSpMather, "mother"},          {kSpSewer, "sewer"},
        {kSpJumpFire, "fire jumper"},   {kSpSword, "sword"},
        {kSpBulletPowerup, "bullet"},   {kSpUnlimitedBulletPowerup, "bullet source"},
        {kSpLift, "lift"},              {kSpSideLift, "side lift"},
        {kSpDropLift, "drop lift"},
    };
    for (const auto& [tag, name] : expected) EXPECT_TRUE(tags.count(tag)) << "no " << name << " (" << tag << ")";
    EXPECT_FALSE(tags.count(kSpBoss));
    EXPECT_GT(world->goalPos.x, 100 * 52);
}

struct ShotCase {
    const char* name;
    int tag;
    int heroColumn;   // a ground cell left of the kind
    // For the leapers: wait until it is this far above where it started.
    float leapHeight;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class KindShotTest : public ShowLevelTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(KindShotTest, TheKindIsDrawnOnScreen) {
    const ShotCase& c = GetParam();
    data->setBulletNum(10);
    ASSERT_TRUE(startLevel(kShowLevel));
    const bool bullet = c.tag == kSpBullet;   // made by the hero's shot below
    Character* x = bullet ? nullptr : firstTagged(c.tag);
    ASSERT_TRUE(bullet || x) << c.name;
    hero->setPosition(float(c.heroColumn) * 52.0f + 26, 104);
    if (c.leapHeight > 0) {
        // A leaper is shot on its first leap after it wakes: a water jumper
        // ends far to the left, asleep behind the view.
        const float start = x->getPositionY();
        runProtected(400, [&] { return x->isActive && x->getPositionY() > start + c.leapHeight; });
    } else {
        runProtected(90);
    }
    if (bullet) {
        hero->direction = 1;
        hero->fire();
        runProtected(4);
        x = firstTagged(kSpBullet);
        ASSERT_TRUE(x);
    }
    EXPECT_TRUE(x->isVisible());
    EXPECT_TRUE(onScreen(x)) << c.name << " at " << x->getPositionX() << "," << x->getPositionY() << ", camera "
                             << game->getPositionX();
    shoot(c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindShotTest,
    ::testing::Values(ShotCase{"bullet_source", kSpUnlimitedBulletPowerup, 3, 0},
                      ShotCase{"bullet", kSpBullet, 12, 0},
                      ShotCase{"bridge", kSpBridge, 39, 0},
                      ShotCase{"jump_water", kSpJumpWater, 47, 120},
                      ShotCase{"drop_lift", kSpDropLift, 55, 0},
                      ShotCase{"fly", kSpFly, 66, 0},
                      ShotCase{"fly2", kTagFly2, 69, 0},
                      ShotCase{"ghost", kSpGhost, 75, 0},
                      ShotCase{"lift", kSpLift, 82, 0},
                      ShotCase{"side_lift", kSpSideLift, 92, 0},
                      ShotCase{"mather", kSpMather, 107, 0},
                      ShotCase{"jump_fire", kSpJumpFire, 113, 150}),
    [](const ::testing::TestParamInfo<ShotCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace flyertest
