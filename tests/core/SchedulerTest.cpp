// Scheduler and the fixed-step game clock: updates, timers, pause, posted work.
#include <atomic>
#include <thread>
#include <vector>

#include "CoreFixture.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

using namespace engine;
using coretest::CoreFixture;
using testkit::runFrames;

namespace {

// Counts its updates and lets a test hook into them. calls is raised before the hook runs, so a
// hook sees 1 during the first update.
class Counter : public Node {
public:
    void update(float dt) override {
        ++calls;
        total += double(dt);
        // Must stay last: the hook may remove the node, and no member is read afterwards.
        if (onUpdate) onUpdate();
    }
    int calls = 0;
    double total = 0;
    std::function<void()> onUpdate;
};

}  // namespace

using SchedulerTest = CoreFixture;

TEST_F(SchedulerTest, EachStepAdvancesTheClockByExactlyOneInterval) {
    const float dt = director()->getAnimationInterval();
    EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    auto n = makeRef<Counter>();
    scene->addChild(n);
    n->scheduleUpdate();
    runFrames(600);
    EXPECT_EQ(n->calls, 600);
    EXPECT_EQ(director()->getTotalFrames(), 600u);
    // The clock is the step count times the interval in double precision. The float interval is
    // not exactly 1/60, which is why the total below is compared with 10 more loosely.
    EXPECT_DOUBLE_EQ(director()->getGameTime(), 600.0 * double(dt));
    EXPECT_NEAR(n->total, 10.0, 1e-4);

    // A stopped loop does nothing at all; starting again carries on.
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    runFrames(10);
    EXPECT_EQ(n->calls, 600);
    EXPECT_EQ(director()->getTotalFrames(), 600u);
    director()->startAnimation();
    runFrames(1);
    EXPECT_EQ(n->calls, 601);

    director()->setAnimationInterval(1.0f / 30.0f);
    const double before = n->total;
    runFrames(1);
    EXPECT_DOUBLE_EQ(n->total - before, double(1.0f / 30.0f));
    director()->setAnimationInterval(0);   // refused
    EXPECT_FLOAT_EQ(director()->getAnimationInterval(), 1.0f / 30.0f);
}

TEST_F(SchedulerTest, TimersFireOnTheirSteps) {
    // repeat counts the calls after the first, so 2 means three in all. A delay takes the place of
    // the first interval: 0.1 s and then 0.05 s fire at steps 6 and 9. An interval shorter than a
    // step is not made up for with several calls in one step.
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> steps;   // within the first 40 steps
    };
    const unsigned forever = Scheduler::kRepeatForever;
    const Case cases[] = {
        {"every 0.1 s", 0.1f, forever, 0, {6, 12, 18, 24, 30, 36}},
        {"every 0.05 s, three times in all", 0.05f, 2, 0, {3, 6, 9}},
        {"once after 0.5 s", 0, 0, 0.5f, {30}},
        {"after 0.1 s, then every 0.05 s once more", 0.05f, 1, 0.1f, {6, 9}},
        {"every step after 0.6 s", 0, forever, 0.6f, {36, 37, 38, 39, 40}},
        {"an interval shorter than a step fires once a step", 0.001f, 3, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        scene->addChild(n);
        std::vector<int> fired;
        int stepNo = 0;
        // stepNo is captured by reference and raised before each frame, so the callback records
        // the step it runs in, counted from 1.
        n->schedule([&](float) { fired.push_back(stepNo); }, c.interval, c.repeat, c.delay, "t");
        for (stepNo = 1; stepNo <= 40; ++stepNo) runFrames(1);
        EXPECT_EQ(fired, c.steps) << c.what;
        // Removal stops the timer, whose callback refers to fired and stepNo; both end with this
        // pass of the loop.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, ScheduleOnceAndTheTimeSinceTheLastCall) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    std::vector<float> got;
    n->scheduleOnce([&](float dt) { got.push_back(dt); }, 0.5f, "once");
    EXPECT_TRUE(n->isScheduled("once"));
    // 0.5 s is 30 steps, so 29 must pass in silence. The callback then receives the whole 0.5 s
    // waited, not the length of one step.
    runFrames(29);
    EXPECT_TRUE(got.empty());
    runFrames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0], 0.5f, 1e-5f);
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(SchedulerTest, SameKeyReplacesAndCallbacksMayUnscheduleThemselves) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0, self = 0;
    n->schedule([&](float) { ++a; }, 0, "k");
    n->schedule([&](float) { ++b; }, 0, "k");   // replaces the first
    n->schedule(
        [&](float) {
            // Unscheduling from inside the callback must take effect at once: self stops at 3
            // although five frames run.
            if (++self == 3) n->unschedule("self");
        },
        0, "self");
    runFrames(5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(self, 3);
    EXPECT_FALSE(n->isScheduled("self"));
    n->unscheduleAllCallbacks();
    runFrames(1);
    EXPECT_EQ(b, 5);
}

TEST_F(SchedulerTest, PauseAndResumePerTarget) {
    auto a = makeRef<Counter>();
    auto b = makeRef<Counter>();
    scene->addChild(a);
    scene->addChild(b);
    a->scheduleUpdate();
    b->scheduleUpdate();
    int timer = 0;
    a->schedule([&](float) { ++timer; }, 0, "t");
    runFrames(2);
    a->pause();
    runFrames(3);
    EXPECT_EQ(a->calls, 2);
    EXPECT_EQ(timer, 2);
    EXPECT_EQ(b->calls, 5);
    EXPECT_TRUE(director()->getScheduler()->isTargetPaused(a.get()));
    // The paused steps are not made up for: calls goes from 2 to 3, not to 6.
    a->resume();
    runFrames(1);
    EXPECT_EQ(a->calls, 3);
    EXPECT_EQ(timer, 3);

    // Clearing a paused node's timers keeps it paused for new ones.
    a->pause();
    a->unscheduleAllCallbacks();
    int fresh = 0;
    a->schedule([&](float) { ++fresh; }, 0, "fresh");
    runFrames(2);
    EXPECT_EQ(fresh, 0);
    a->resume();
    runFrames(1);
    EXPECT_EQ(fresh, 1);

    // A node scheduled before it runs waits for onEnter.
    auto late = makeRef<Counter>();
    late->scheduleUpdate();
    runFrames(2);
    EXPECT_EQ(late->calls, 0);
    scene->addChild(late);
    runFrames(2);
    EXPECT_EQ(late->calls, 2);
}

TEST_F(SchedulerTest, WorkScheduledDuringAStepStartsOnTheNext) {
    auto first = makeRef<Counter>();
    auto second = makeRef<Counter>();
    scene->addChild(first);
    scene->addChild(second);
    int timerCalls = 0;
    // first was scheduled before second, so this runs in the middle of the step. Both the update
    // and the timer it adds must wait for the next one, and the check on calls adds them just
    // once.
    first->onUpdate = [&] {
        if (first->calls == 1) {
            second->scheduleUpdate();
            second->schedule([&](float) { ++timerCalls; }, 0, "t");
        }
    };
    first->scheduleUpdate();
    runFrames(1);
    EXPECT_EQ(second->calls, 0);
    EXPECT_EQ(timerCalls, 0);
    runFrames(1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(timerCalls, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    Scheduler* s = director()->getScheduler();
    std::vector<int> order;
    std::vector<RefPtr<Counter>> nodes;
    // Lower numbers run first, and equal ones keep the order of scheduling: nodes 1 and 4 at -5,
    // then 0 and 2 at 0, then 3.
    const int priorities[] = {0, -5, 0, 3, -5};
    for (int i = 0; i < 5; ++i) {
        auto n = makeRef<Counter>();
        n->onUpdate = [&order, i] { order.push_back(i); };
        scene->addChild(n);
        s->scheduleUpdate(n, priorities[i], false);
        nodes.push_back(n);
    }
    runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 0, 2, 3}));
}

TEST_F(SchedulerTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadAtTheNextStep) {
    Scheduler* s = director()->getScheduler();
    const auto mainId = std::this_thread::get_id();
    // Atomic, as a function run on the wrong thread would raise it from there.
    std::atomic<int> offMain{0};
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                s->performFunctionInMainThread([&] {
                    ++ran;   // only the main thread touches it
                    if (std::this_thread::get_id() != mainId) ++offMain;
                });
        });
    // Joining first ensures that all 4 * 250 = 1000 functions are queued, while ran is still 0
    // because posting alone runs nothing.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran, 0);
    runFrames(1);
    EXPECT_EQ(ran, 1000);
    EXPECT_EQ(offMain.load(), 0);
}

TEST_F(SchedulerTest, ANodeMayRemoveItselfInItsOwnUpdate) {
    auto n = makeRef<Counter>();
    scene->addChild(n);
    Counter* raw = n.get();
    // A raw pointer is captured on purpose: a RefPtr stored in the node's own hook would keep the
    // node alive for good.
    raw->onUpdate = [raw] { raw->removeFromParent(); };
    raw->scheduleUpdate();
    n.reset();   // only the scene holds it now
    // The first frame drops the scene's reference while update() is still running. The other two
    // would run into an entry left in the scheduler.
    runFrames(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
