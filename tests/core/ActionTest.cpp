// Actions on the fixed 60-Hz step: when things fire and where they end.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Sprite.h"

using namespace engine;
using coretest::CoreFixture;
using testkit::runFrames;

namespace {

// One byte value fills every channel, four bytes to a pixel, so the picture is opaque white. The
// casts come before the multiplication, so the byte count is computed in size_t: 30 x 10 gives
// 1200.
RefPtr<Texture2D> tinyTexture(int w = 8, int h = 8) {
    return Texture2D::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255));
}

}  // namespace

using ActionTest = CoreFixture;

// Each case runs an action that calls back; the calls must land on exactly
// these steps (counted from 1 after runAction).
TEST_F(ActionTest, CallbacksLandOnExactSteps) {
    struct Case {
        const char* what;
        // Takes the callback as an argument because the recorder it feeds is created anew for each
        // case inside the loop.
        std::function<RefPtr<Action>(std::function<void()>)> make;
        // One entry per call, in order. A step appears twice when two calls fall into it, as in
        // {6, 30, 30}.
        std::vector<int> expectedSteps;
        // Most cases run past their last expected step, so a surplus call would lengthen the list
        // and fail the comparison.
        int runFor;
    };
    const Case cases[] = {
        {"0.5 s delay fires on step 30",
         [](auto cb) { return Sequence::create(DelayTime::create(0.5f), CallFunc::create(cb)); }, {30}, 60},
        {"1/60 s delay fires on step 1",
         [](auto cb) { return Sequence::create(DelayTime::create(1.0f / 60.0f), CallFunc::create(cb)); }, {1}, 10},
        {"instant action fires on the first step",
         [](auto cb) { return CallFunc::create(cb); }, {1}, 10},
        {"calls between delays",
         [](auto cb) {
             // 0.1 s is 6 steps and 0.4 s another 24, which gives 30. The two calls at the end
             // take no time, so both land in step 30.
             return Sequence::create(DelayTime::create(0.1f), CallFunc::create(cb), DelayTime::create(0.4f),
                                     CallFunc::create(cb), CallFunc::create(cb));
         },
         {6, 30, 30}, 60},
        {"repeat three times",
         [](auto cb) { return Repeat::create(Sequence::create(DelayTime::create(0.2f), CallFunc::create(cb)), 3); },
         {12, 24, 36}, 80},
        {"repeat for ever does not drift",
         [](auto cb) {
             // A round is 15 steps. Any time lost or gained between rounds would add up and push
             // one of the eight calls off its multiple of 15.
             return RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create(cb)));
         },
         {15, 30, 45, 60, 75, 90, 105, 120}, 120},
        {"spawn ends with its longest part",
         [](auto cb) {
             // The delay is over after 18 steps, but the sequence may go on only when the 0.7 s
             // move is done: 0.7 x 60 = 42.
             return Sequence::create(Spawn::create(DelayTime::create(0.3f), MoveBy::create(0.7f, {1, 1})),
                                     CallFunc::create(cb));
         },
         {42}, 60},
        {"eased move keeps its duration",
         [](auto cb) {
             return Sequence::create(EaseBounceOut::create(MoveBy::create(1.2f, {100, 0})), CallFunc::create(cb));
         },
         {72}, 100},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        scene->addChild(n);
        std::vector<int> calls;
        // Starts at 0 so that a callback fired inside runAction itself would be recorded as step 0
        // and fail the case.
        int stepNo = 0;
        n->runAction(c.make([&] { calls.push_back(stepNo); }));
        // The loop counts with the outer variable, which the callback captured by reference. It is
        // raised before the frame runs, so a call records the step in progress.
        for (stepNo = 1; stepNo <= c.runFor; ++stepNo) runFrames(1);
        EXPECT_EQ(calls, c.expectedSteps) << c.what;
        // The endless repeat is still running here, and its callback refers to calls and stepNo,
        // which die with this pass of the loop. Removing the node stops it before the next case
        // steps the scene.
        n->removeFromParent();
    }
}

TEST_F(ActionTest, SixScaleStepsReturnToTheStartOnStep72) {
    RefPtr<Node> n = Node::create();
    n->setScale(1.5f, 0.8f);
    scene->addChild(n);
    auto up = ScaleBy::create(0.2f, 1.4f);
    auto down = ScaleBy::create(0.2f, 0.8f, 1.25f);
    // The factors cancel in pairs. In x they are 1.4, 0.8, 1/0.8, 0.8, 1/0.8 and 1/1.4, and in y
    // 1.25 takes the place of 0.8, so the node ends at its initial scale. Six parts of 0.2 s make
    // 1.2 s, or 72 steps.
    auto seq = Sequence::create({up, down, down->reverse(), down->clone(), down->reverse(), up->reverse()});
    ASSERT_TRUE(seq);
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.2f);
    n->runAction(seq);

    runFrames(12);   // the end of the first step: exactly its target
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f * 1.4f);
    runFrames(59);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "still running after 71 steps";
    runFrames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "done on step 72";
    // Compared with a tolerance, since multiplying by a factor and later by its inverse can leave
    // a rounding error in float.
    EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-5f);
    EXPECT_NEAR(n->getScaleY(), 0.8f, 1e-5f);
}

TEST_F(ActionTest, EndStatesOfEachKind) {
    struct Case {
        const char* what;
        std::function<RefPtr<Action>()> make;
        // The action's duration times 60, or 1 for an instant one. The loop checks right after
        // this many steps that nothing is running, so an action that takes even one step longer
        // fails.
        int steps;
        std::function<void(Node*)> check;
    };
    const Case cases[] = {
        {"move by", [] { return MoveBy::create(0.5f, {30, -12}); }, 30,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2f(130, 88)); }},
        {"move to", [] { return MoveTo::create(1, {7, 9}); }, 60,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2f(7, 9)); }},
        {"relative scales multiply",
         [] { return Sequence::create(ScaleBy::create(0.1f, 2), ScaleBy::create(0.1f, 3, 0.5f)); }, 12,
         [](Node* n) {
             // The second scale starts from the result of the first: x goes 1, 2, 6 and y goes 1,
             // 2, 1.
             EXPECT_FLOAT_EQ(n->getScaleX(), 6);
             EXPECT_FLOAT_EQ(n->getScaleY(), 1);
         }},
        {"scale to", [] { return ScaleTo::create(0.1f, 0.25f); }, 6,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleY(), 0.25f); }},
        {"rotate by and back", [] { auto r = RotateBy::create(0.2f, 45); return Sequence::create(r, r, r->reverse()); },
         36, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 45); }},
        {"jump lands on its delta", [] { return JumpBy::create(0.5f, {40, 10}, 30, 2); }, 30,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2f(140, 110)); }},
        {"fade out", [] { return FadeOut::create(0.25f); }, 15, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade out and its reverse", [] { auto f = FadeOut::create(0.1f); return Sequence::create(f, f->reverse()); },
         12, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade to", [] { return FadeTo::create(0.1f, 77); }, 6, [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        {"tint by clamps", [] { return TintBy::create(0.1f, -300, 0, -55); }, 6,
         [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{0, 200, 200})); }},
        {"blink leaves the node as it was", [] { return Blink::create(0.5f, 3); }, 30,
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"hide", [] { return Hide::create(); }, 1, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"reverse of a sequence undoes it",
         [] {
             // The reverse has to undo the parts in the opposite order, y first and then x. Two
             // moves of 6 steps each way make the 24 steps.
             auto s = Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 5}));
             return Sequence::create(s, s->reverse());
         },
         24, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2f(100, 100)); }},
        {"reverse of a spawn with unequal parts",
         [] {
             // The move ends at step 6 and the rotation at step 18. The reverse lasts as long as
             // the whole spawn, so both ways together take 36 steps.
             auto s = Spawn::create(MoveBy::create(0.1f, {10, 0}), RotateBy::create(0.3f, 30));
             return Sequence::create(s, s->reverse());
         },
         36, [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2f(100, 100));
             EXPECT_FLOAT_EQ(n->getRotation(), 0);
         }},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        // Starting away from the origin tells relative from absolute moves: a move by (30, -12)
        // must end at (130, 88), a move to (7, 9) at exactly that point.
        n->setPosition(100, 100);
        // The tint case depends on these values: 100 - 300 stops at 0, 200 + 0 stays 200, and 255
        // - 55 gives 200.
        n->setColor({100, 200, 255});
        scene->addChild(n);
        n->runAction(c.make());
        runFrames(c.steps);
        // The checks sit in the table above, so a failure needs this trace to name its case.
        SCOPED_TRACE(c.what);
        c.check(n);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, BlinkAlternatesHiddenThenShown) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    n->runAction(Blink::create(1, 2));   // each blink 0.5 s: hidden, then shown
    std::string seen;
    for (int i = 1; i <= 60; ++i) {
        runFrames(1);
        // Sampling every seventh step never hits a switch at 15, 30 or 45, so the result does not
        // depend on which side of a switch that very step falls.
        if (i % 7 == 0) seen += n->isVisible() ? 'v' : 'h';
    }
    // Steps 7, 14, 21, 28 | 35, 42, 49, 56 (0.25 s = step 15 is the switch).
    EXPECT_EQ(seen, "hhvvhhvv");
}

TEST_F(ActionTest, ConcurrentMovesAddUp) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(0.5f, {100, 0}));
    // Both actions change the position of the same node during the same 30 steps. Each must add
    // its own share, not write a position worked out from its start, or one of them would erase
    // the other.
    n->runAction(JumpBy::create(0.5f, {0, 40}, 20, 1));
    runFrames(30);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3f);
    // The jump's height is back to 0 at the end, so only its delta of 40 remains.
    EXPECT_NEAR(n->getPositionY(), 40, 1e-3f);
}

TEST_F(ActionTest, BounceOutEasing) {
    struct Case {
        // Both rows of the first arc fit 7.5625 * t * t: 0.2 gives 0.3025, and 1 / 2.75 gives 1.
        float t, expected;
    };
    // Ends of the four arcs and points inside them.
    const Case cases[] = {
        {0, 0}, {1, 1}, {1 / 2.75f, 1}, {0.5f, 0.765625f}, {1.5f / 2.75f, 0.75f}, {2.25f / 2.75f, 0.9375f},
        {2.625f / 2.75f, 0.984375f}, {0.2f, 0.3025f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseBounceOut::ease(c.t), c.expected, 1e-5f) << "t=" << c.t;
    // Easing in is easing out mirrored in time and value: in(t) = 1 - out(1 - t).
    EXPECT_NEAR(EaseBounceIn::ease(0.3f), 1 - EaseBounceOut::ease(0.7f), 1e-6f);

    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    n->runAction(EaseBounceOut::create(MoveTo::create(1, {200, 0})));
    runFrames(30);
    // Halfway through, the eased progress is 0.765625, so x is about 153.1 and not the 100 of a
    // linear move.
    EXPECT_NEAR(n->getPositionX(), 200 * EaseBounceOut::ease(0.5f), 1e-2f);
    runFrames(30);
    EXPECT_EQ(n->getPositionX(), 200);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelay) {
    RefPtr<Texture2D> tex = tinyTexture(30, 10);
    std::vector<RefPtr<SpriteFrame>> frames;
    // The texture is a strip of three 10 x 10 cells, so frame i starts at x = 10 * i.
    for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::create(tex, RectF(float(i) * 10, 0, 10, 10)));
    // Three frames of 0.1 s shown in two loops give the 0.6 s checked below.
    RefPtr<Animation> anim = Animation::create(frames, 0.1f, 2);
    // Without this the sprite would return to its first picture at the end, and the last expected
    // entry and the final size would not hold.
    anim->setRestoreOriginalFrame(false);
    // The starting rectangle is smaller than a frame, so the content size of 10 x 10 at the end
    // can only come from the animation.
    RefPtr<Sprite> sprite = Sprite::createWithTexture(tex, RectF(0, 0, 5, 5));
    scene->addChild(sprite);
    auto animate = Animate::create(anim);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);

    // Turns the left edge of the shown rectangle back into a frame index: 0, 10 and 20 become 0, 1
    // and 2.
    auto shown = [&] { return int(sprite->getTextureRect().origin.x / 10); };
    EXPECT_EQ(shown(), 0);   // the first frame shows at once
    const int expected[] = {
        // steps 1..36: frame i from step 6i on, the second loop from step 18, the last frame at the end
        0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2,
    };
    for (int i = 0; i < 36; ++i) {
        runFrames(1);
        EXPECT_EQ(shown(), expected[i]) << "step " << (i + 1);
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getContentSize(), SizeF(10, 10));
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffStageOrPaused) {
    RefPtr<Node> n = Node::create();
    n->runAction(MoveBy::create(0.5f, {30, 0}));   // not running yet
    // These frames must not use up the action's time; the move still has all its 30 steps left
    // when the node enters the scene.
    runFrames(10);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    runFrames(10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3f);
    n->pause();
    runFrames(10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3f);
    n->runAction(RotateBy::create(0.1f, 10));   // a paused node holds new actions too
    runFrames(10);
    EXPECT_EQ(n->getRotation(), 0);
    n->resume();
    // The move had 10 of its 30 steps before the pause and needs just these 20. The rotation is
    // done after 6 of them.
    runFrames(20);
    EXPECT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(n->getRotation(), 10);

    // Stopping a paused node's actions keeps it paused for new ones.
    n->pause();
    n->stopAllActions();
    n->runAction(MoveBy::create(0.1f, {5, 0}));
    runFrames(10);
    EXPECT_EQ(n->getPositionX(), 30);
    n->resume();
    runFrames(6);
    EXPECT_EQ(n->getPositionX(), 35);
}

TEST_F(ActionTest, StopByTagAndRemoveSelfInsideASequence) {
    RefPtr<Node> n = Node::create();
    scene->addChild(n);
    auto spin = RepeatForever::create(RotateBy::create(1, 360));
    spin->setTag(5);
    n->runAction(spin);
    EXPECT_EQ(n->getActionByTag(5), spin.get());
    n->stopActionByTag(5);
    EXPECT_EQ(n->getActionByTag(5), nullptr);

    bool after = false;
    // All of it happens in step 6: the node removes itself, and that stops the sequence it is
    // running, so the callback is not reached. The local RefPtr keeps the node alive for the
    // checks that follow.
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { after = true; })));
    runFrames(6);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_FALSE(after) << "the cleanup stops the rest of the sequence";
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ReversesAndClones) {
    // A move or scale to a fixed target does not know where it will start, so its reverse is null.
    // One such part leaves a whole sequence without a reverse.
    EXPECT_FALSE(MoveTo::create(1, {1, 1})->reverse());
    EXPECT_FALSE(ScaleTo::create(1, 2)->reverse());
    EXPECT_FALSE(Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0}))->reverse());
    auto fadeIn = FadeIn::create(0.5f);
    EXPECT_TRUE(dynamic_cast<FadeOut*>(fadeIn->reverse().get()));
    EXPECT_TRUE(dynamic_cast<Hide*>(Show::create()->reverse().get()));

    // A clone runs on its own: the same timing, independent state.
    auto seq = Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 10}));
    RefPtr<Node> a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(seq);
    // Original and clone run side by side, so progress shared between them would leave at least
    // one node short of (10, 10).
    b->runAction(seq->clone());
    runFrames(12);
    EXPECT_EQ(a->getPosition(), Vec2f(10, 10));
    EXPECT_EQ(b->getPosition(), Vec2f(10, 10));
}

TEST_F(ActionTest, CallbacksMayDestroyAndCreateOtherActorsMidStep) {
    // Like a frame of play: a bullet's callback removes an enemy that is still
    // moving and spawns many new actors, which start moving on the next step.
    RefPtr<Node> bullet = Node::create();
    scene->addChild(bullet);
    {
        // This inner block drops the local reference, which leaves the scene as the only owner.
        RefPtr<Node> enemy = Node::create();
        scene->addChild(enemy);
        enemy->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
        enemy->setName("enemy");
    }
    // Plain pointers are enough, as the scene owns the new nodes and keeps them until the test
    // ends.
    std::vector<Node*> spawned;
    bullet->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
        scene->removeChildByName("enemy");   // its last owner: freed here
        for (int i = 0; i < 200; ++i) {
            RefPtr<Node> n = Node::create();
            scene->addChild(n);
            n->runAction(MoveBy::create(0.5f, {10, 0}));
            spawned.push_back(n.get());
        }
    })));
    runFrames(3);
    // Must stop the test on failure, because front() below is undefined on an empty vector.
    ASSERT_EQ(spawned.size(), 200u);
    EXPECT_EQ(scene->getChildByName("enemy"), nullptr);
    EXPECT_EQ(spawned.front()->getPositionX(), 0) << "new actions start on the next step";
    // The callback ran in step 3, so steps 4 to 33 are the full 0.5 s of each new move.
    runFrames(30);
    for (Node* n : spawned) EXPECT_EQ(n->getPositionX(), 10);
}
