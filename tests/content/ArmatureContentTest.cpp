// The 19 armatures: registered from their three files, with the movements
// the game plays, a box close to the class's content size with the origin at
// the feet, and hit shapes "c1".."c9" inside the body of every enemy.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ContentTestKit.h"
#include "data/Constants.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"

using namespace engine;

namespace {

// Checks the game's armatures against a table with one row for each. Every row drives two
// parameterised tests: one plays the movements and measures the bounding box and hit shapes at
// frame 0, the other samples the looping movements to see that they move and close. A plain test
// compares the table with the registered names, so an armature added to the constants without a
// row fails. Poses are set by hand, with gotoAndPause followed by updateBones before a pose or box
// is read.
struct Expect {
    const char* name;
    std::vector<const char*> movements;
    // A zero w skips both size checks, so h counts only when w is set.
    float w, h;   // the class's content size; 0 where none is set
    bool enemy;
};

// The first movement of a row is the one whose frame 0 is measured against w and h, so the order
// matters and the list must not be empty.
const Expect kArmatures[] = {
    {"hero", {"stand", "run", "jumpup", "jumpdown", "dead"}, 45, 90, false},
    {"end", {"run"}, 0, 0, false},
    {"normal1", {"run", "death1"}, 58, 40, true},
    {"normal_attack", {"run", "death1"}, 56, 45, true},
    {"normal_attack2", {"run", "death1"}, 56, 45, true},
    {"prick", {"run"}, 120, 56, true},
    {"sword", {"run"}, 56, 40, true},
    {"sewer", {"run"}, 0, 0, true},
    {"ghost", {"run"}, 56, 75, true},
    {"jump_fire", {"run"}, 80, 60, true},
    {"jump_water", {"run"}, 100, 45, true},
    {"fly", {"fly", "run", "death1"}, 55, 50, true},
    {"fly2", {"fly", "run", "death1"}, 55, 50, true},
    {"mather", {"fly"}, 90, 70, true},
    {"boss", {"run", "hit", "death2"}, 120, 180, true},
    {"battery_attack", {"fire"}, 56, 40, true},
    {"normal_armor", {"run"}, 0, 0, true},
    {"normal_armor2", {"run"}, 0, 0, true},
    {"fly_armor", {"run"}, 0, 0, true},
};

// Exactly two characters: "c1" and "c9" match, "c0" and "c10" do not.
bool isHitShape(const std::string& bone) { return bone.size() == 2 && bone[0] == 'c' && bone[1] >= '1' && bone[1] <= '9'; }

class ArmatureContentTest : public contenttest::ContentTest, public ::testing::WithParamInterface<Expect> {
protected:
    RefPtr<Armature> load(const std::string& name) {
        const std::string base = "armatures/" + name;
        // This has to be EXPECT, as ASSERT needs a function returning void. After a failure the
        // create call still runs, and the callers assert on its result.
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(base + ".pvr.ccz", base + ".plist", base + ".xml"))
            << name;
        return Armature::create(name);
    }
};

}  // namespace

TEST_F(ArmatureContentTest, TheTestCoversEveryArmatureTheGameRegisters) {
    std::vector<std::string> listed;
    for (const Expect& e : kArmatures) listed.push_back(e.name);
    for (const auto& n : kArmatureNames) EXPECT_NE(std::find(listed.begin(), listed.end(), n), listed.end()) << n;
    for (const auto& n : kDerivedArmatureNames) EXPECT_NE(std::find(listed.begin(), listed.end(), n), listed.end()) << n;
    // The loops above show that no registered name lacks a row; the equal count catches rows that
    // are repeated or belong to no registered name.
    EXPECT_EQ(listed.size(), kArmatureNames.size() + kDerivedArmatureNames.size());
}

TEST_P(ArmatureContentTest, LoadsWithItsMovementsBoxAndHitShapes) {
    const Expect& e = GetParam();
    RefPtr<Armature> arm = load(e.name);
    ASSERT_TRUE(arm) << e.name;
    for (const char* m : e.movements) {
        EXPECT_TRUE(arm->getAnimation()->hasMovement(m)) << e.name << " has no movement " << m;
        EXPECT_TRUE(arm->getAnimation()->play(m)) << e.name << " " << m;
    }

    // The loop above leaves the last movement playing, so the pose is set afresh before measuring.
    ASSERT_TRUE(arm->getAnimation()->gotoAndPause(e.movements[0], 0));
    arm->updateBones();
    RectF box = arm->getSkeletonBoundingBox();
    // The origin is the middle of the feet (a turned boot may dip a little below).
    EXPECT_NEAR(box.getMinY(), 0, std::max(4.0f, box.size.height * 0.08f)) << e.name;
    EXPECT_NEAR(box.getMidX(), 0, box.size.width * 0.25f) << e.name;
    // For the hero, 45 by 90, the width may differ by 17.5 (45 * 0.3 + 4) and the height by 26.5
    // (90 * 0.25 + 4).
    if (e.w > 0) {
        EXPECT_NEAR(box.size.width, e.w, e.w * 0.3f + 4) << e.name;
        EXPECT_NEAR(box.size.height, e.h, e.h * 0.25f + 4) << e.name;
    }

    // Summed over all listed movements, so an enemy passes when at least one of them shows a hit
    // shape at frame 0.
    int hitShapes = 0;
    for (const char* m : e.movements) {
        ASSERT_TRUE(arm->getAnimation()->gotoAndPause(m, 0));
        arm->updateBones();
        RectF body = arm->getSkeletonBoundingBox();
        RectF all;
        bool any = false;
        for (const auto& [name, bone] : arm->getBoneDic()) {
            // A bone without a display frame shows nothing in this pose and must not widen the
            // union.
            if (!isHitShape(name) || !bone->getDisplayFrame()) continue;
            ++hitShapes;
            RectF hit = bone->getDisplayBoundingBox();
            // The first shape is taken as it is, so the default-constructed rectangle never enters
            // the union.
            all = any ? all.unionWithRect(hit) : hit;
            any = true;
            // Hit shapes are what touches, so they lie within the picture.
            EXPECT_GE(hit.getMinX(), body.getMinX() - 6) << e.name << " " << m << " " << name;
            EXPECT_LE(hit.getMaxX(), body.getMaxX() + 6) << e.name << " " << m << " " << name;
            EXPECT_GE(hit.getMinY(), body.getMinY() - 6) << e.name << " " << m << " " << name;
            EXPECT_LE(hit.getMaxY(), body.getMaxY() + 6) << e.name << " " << m << " " << name;
        }
        // Together they cover the body, not a corner of it.
        if (any) {
            // The union is the rectangle round all shapes, gaps included. For a body of 100 by 50
            // its area must exceed 1500.
            EXPECT_GT(all.size.width * all.size.height, body.size.width * body.size.height * 0.3f)
                << e.name << " " << m << ": the hit shapes cover too little of the body";
        }
    }
    if (e.enemy) {
        EXPECT_GT(hitShapes, 0) << e.name << " has no hit shape c1..c9";
    }
}

TEST_P(ArmatureContentTest, LoopingMovementsMove) {
    const Expect& e = GetParam();
    RefPtr<Armature> arm = load(e.name);
    ASSERT_TRUE(arm);
    for (const char* m : e.movements) {
        const MovementData* data = arm->getArmatureData().findMovement(m);
        ASSERT_NE(data, nullptr);
        if (!data->loop) continue;
        auto poses = [&](float frame) {
            arm->getAnimation()->gotoAndPause(m, frame);
            arm->updateBones();
            std::vector<float> v;
            for (const auto& b : arm->getBones()) {
                const BonePose& p = b->getPose();
                // Six values a bone with the rotation third, which is why i % 6 == 2 picks the
                // rotations below. Adding or reordering a value means changing that test too.
                v.insert(v.end(), {p.x, p.y, p.rotation, p.scaleX, p.scaleY, float(p.displayIndex)});
            }
            return v;
        };
        // The division is done in float, so a duration of 30 samples frame 7.5 and not 7.
        std::vector<float> start = poses(0), quarter = poses(float(data->duration) / 4), end = poses(float(data->duration));
        EXPECT_NE(start, quarter) << e.name << " " << m << " stands still";
        for (size_t i = 0; i < start.size(); ++i) {
            // Rotations close modulo a full turn (a blade spins round).
            float d = std::fabs(start[i] - end[i]);
            // A turn from 0 to 720 leaves 0 and passes. Rounding can also leave a value just short
            // of a full turn, such as 359.995, which the second bound below accepts.
            if (i % 6 == 2) d = std::fmod(d, 360.0f);
            ASSERT_TRUE(d < 0.01f || (i % 6 == 2 && d > 359.99f)) << e.name << " " << m << ": the loop does not close";
        }
    }
}

// The armature name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, ArmatureContentTest, ::testing::ValuesIn(kArmatures),
                         [](const ::testing::TestParamInfo<Expect>& tp) { return std::string(tp.param.name); });
