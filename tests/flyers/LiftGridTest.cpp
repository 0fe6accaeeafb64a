// The lift grid the frame update finds riders' lifts by: whatever box is
// asked about, it answers every lift whose box meets it (and only lifts near
// it), in the order of the list, also after a lift has moved to other columns.
#include <algorithm>
#include <cmath>

#include "FlyersTestKit.h"

#include "actors/Bridge.h"
#include "actors/SideLift.h"
#include "play/LiftGrid.h"

namespace flyertest {
namespace {

class LiftGridTest : public FlyersTest {
protected:
    // Lifts and bridges along a wide level, some overlapping, in list order.
    void SetUp() override {
        FlyersTest::SetUp();
        if (IsSkipped()) return;
        const Vec2f places[] = {{0, 100}, {150, 100}, {150, 400}, {1000, 0}, {1040, 300}, {-300, 50}, {5000, 100}};
        for (size_t i = 0; i < std::size(places); ++i) {
            RefPtr<Lift> lift;
            if (i % 3 == 1) lift = SideLift::create();
            else if (i % 3 == 2) lift = Bridge::create();
            else lift = Lift::create();
            ASSERT_TRUE(lift);
            lift->setAnchorPoint({0, 1});
            lift->setPosition(places[i]);
            kept_.push_back(lift);
            lifts.push_back(lift.get());
            spanMin = std::min(spanMin, lift->getBoundingBox().getMinX());
            spanMax = std::max(spanMax, lift->getBoundingBox().getMaxX());
        }
        grid.rebuild(lifts);
    }

    // Every lift that meets r is answered and the answer is in list order;
    // within the lifts' span it holds nothing from far away (past the ends
    // the end columns take everything).
    void expectAnswers(const RectF& r, const char* what) {
        const std::vector<Lift*> near = grid.near(r);
        std::vector<size_t> at;
        for (Lift* l : near) at.push_back(size_t(std::find(lifts.begin(), lifts.end(), l) - lifts.begin()));
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && std::adjacent_find(at.begin(), at.end()) == at.end())
            << what << ": not in list order";
        for (size_t i = 0; i < lifts.size(); ++i) {
            const RectF box = lifts[i]->getBoundingBox();
            const bool answered = std::find(at.begin(), at.end(), i) != at.end();
            if (box.intersectsRect(r)) {
                EXPECT_TRUE(answered) << what << ": lift " << i << " meets it";
                continue;
            }
            const bool inSpan = r.getMinX() >= spanMin && r.getMaxX() <= spanMax && box.getMinX() >= spanMin &&
                                box.getMaxX() <= spanMax;
            const float gap = std::max(box.getMinX() - r.getMaxX(), r.getMinX() - box.getMaxX());
            if (inSpan && gap > 2 * LiftGrid::kColumnWidth) {
                EXPECT_FALSE(answered) << what << ": lift " << i << " is far away";
            }
        }
    }

    std::vector<RefPtr<Lift>> kept_;
    std::vector<Lift*> lifts;
    float spanMin = 1e9f, spanMax = -1e9f;
    LiftGrid grid;
};

TEST_F(LiftGridTest, AnswersEveryLiftABoxMeetsInListOrder) {
    struct Probe {
        const char* what;
        RectF r;
    };
    const Probe probes[] = {
        {"over the first two", {100, 50, 100, 100}},
        {"touching the first's right edge", {208, 0, 10, 200}},
        {"between columns", {LiftGrid::kColumnWidth - 1, 0, 2, 1000}},
        {"a tall box over a stack", {1050, -100, 20, 800}},
        {"left of every lift", {-2000, 0, 50, 50}},
        {"right of every lift", {9000, 0, 50, 50}},
        {"the whole level", {-5000, -5000, 20000, 20000}},
        {"in a gap", {2500, 0, 60, 60}},
        {"not a number", {std::nanf(""), 0, 50, 50}},
    };
    for (const Probe& p : probes) expectAnswers(p.r, p.what);
}

TEST_F(LiftGridTest, FollowsALiftThatMoves) {
    Lift* side = lifts[1];
    for (float x : {900.0f, 3000.0f, 7000.0f, -1000.0f, 150.0f}) {
        side->setPositionX(x);
        grid.moved(side);
        const RectF box = side->getBoundingBox();
        expectAnswers(box, "the moved lift's box");
        const std::vector<Lift*>& near = grid.near(box);
        EXPECT_NE(std::find(near.begin(), near.end(), side), near.end()) << "at " << x;
    }
}

TEST_F(LiftGridTest, AnEmptyListAnswersNothing) {
    grid.rebuild({});
    EXPECT_TRUE(grid.near(RectF(0, 0, 1000, 1000)).empty());
    grid.moved(lifts[0]);   // not in the grid: nothing to follow
    EXPECT_TRUE(grid.near(RectF(0, 0, 1000, 1000)).empty());
}

}  // namespace
}  // namespace flyertest
