// The HUD's frame step: the clock with its hurry sound, countdown and time-up,
// the counters, the hearts, and the held jump.
#include "HudTestKit.h"

namespace hudtest {
namespace {

// Tells whether the countdown is up, and on the way checks that figure and backdrop are shown and
// hidden together. Both pointers must be set, so it cannot be used where the backdrop is missing.
bool countdownShown(const HudLayer& hud) {
    EXPECT_EQ(hud.clockBg->isVisible(), hud.countdownTxt->isVisible());
    return hud.countdownTxt->isVisible();
}

// Checks both sides of the tick: 59 steps leave 170 standing, the 60th makes it 169 and puts the
// frame count back to 0 for the next second.
TEST_F(HudTest, TheClockTicksEverySixtySteps) {
    buildHud();
    EXPECT_EQ(data->timeLeft, 170);
    runFrames(59);
    EXPECT_EQ(data->timeLeft, 170);
    EXPECT_EQ(hud->timeTxt->getString(), "170");
    runFrames(1);
    EXPECT_EQ(data->timeLeft, 169);
    EXPECT_EQ(hud->timeTxt->getString(), "169");
    EXPECT_EQ(hud->clockFrames, 0);
}

TEST_F(HudTest, HurryPlaysOnceOnReachingThirty) {
    buildHud();
    data->timeLeft = 31;
    // Empties the sound log, so that only what the following steps play is counted.
    takeSounds();
    runFrames(60);
    EXPECT_EQ(data->timeLeft, 30);
    EXPECT_EQ(countSound("Hurry"), 1);
    runFrames(60);
    EXPECT_EQ(data->timeLeft, 29);
    // There is no takeSounds() since the last count, so a 0 here relies on countSound() having
    // used up the log.
    EXPECT_EQ(countSound("Hurry"), 0);
}

// Follows the clock from 7 down to 0. Each pass of the loop stops on a ticking step, looks at the
// fresh figure, then runs 12 frames to look at the end of its pulse.
TEST_F(HudTest, CountdownPulsesFromFiveAndTimeUpKillsTheHero) {
    buildHud();
    ASSERT_TRUE(hud->clockBg && hud->countdownTxt);
    EXPECT_FALSE(countdownShown(*hud));
    data->timeLeft = 7;
    runFrames(60);
    EXPECT_EQ(data->timeLeft, 6);
    EXPECT_FALSE(countdownShown(*hud)) << "6 is no countdown yet";
    for (int figure = 5; figure >= 0; --figure) {
        runFrames(figure == 5 ? 60 : 48);   // 12 frames of the previous second went to the pulse
        ASSERT_EQ(data->timeLeft, figure);
        EXPECT_TRUE(countdownShown(*hud)) << figure;
        EXPECT_EQ(hud->countdownTxt->getString(), std::to_string(figure));
        // Read in the ticking step itself, before the pulse has had a frame to shrink the figure.
        EXPECT_EQ(hud->countdownTxt->getScale(), 2.0f) << figure << ": the pulse starts again at double size";
        if (figure > 0) {
            EXPECT_TRUE(hero->dyingCalls.empty()) << figure;
        } else {
            EXPECT_EQ(hero->dyingCalls, std::vector<StageType>{kStageTimeUp}) << "time-up in the ticking step";
        }
        runFrames(12);   // 0.2 s: down to about normal size with a small bounce
        // The product is 0.9996: the double size halved, then 2 per cent up and 2 per cent down.
        EXPECT_NEAR(hud->countdownTxt->getScale(), 2.0f * 0.5f * 1.02f * 0.98f, 1e-4f) << figure;
    }
    // One call in the step that reached 0 and one in each of the 12 steps after it makes 13.
    EXPECT_EQ(hero->dyingCalls.size(), 13u) << "asked again in every later step";
    EXPECT_TRUE(hero->isDying);
}

// The label and the countdown follow different rhythms: the label shows the new time before the
// next tick, while the countdown is shown or hidden only when a second passes.
TEST_F(HudTest, AClockDuringTheCountdownHidesItAtTheNextTick) {
    buildHud();
    data->timeLeft = 4;
    runFrames(60);
    ASSERT_EQ(data->timeLeft, 3);
    EXPECT_TRUE(countdownShown(*hud));
    hud->addClock();
    // The clock adds 50 seconds to the 3 that are left. It does not restart the running second, so
    // the next tick still comes 60 steps after the last one.
    EXPECT_EQ(data->timeLeft, 53);
    runFrames(59);
    EXPECT_TRUE(countdownShown(*hud)) << "until the next tick";
    EXPECT_EQ(hud->timeTxt->getString(), "53");
    runFrames(1);
    EXPECT_EQ(data->timeLeft, 52);
    EXPECT_FALSE(countdownShown(*hud));
}

TEST_F(HudTest, CountersShowThreeDigits) {
    struct Case {
        int coins, bullets;
        const char* coinText;
        const char* bulletText;
    };
    // 99 and 100 lie on either side of the point where the padding zero is no longer needed.
    const Case kCases[] = {
        {0, 0, "000", "000"}, {7, 3, "007", "003"}, {99, 10, "099", "010"}, {100, 20, "100", "020"},
    };
    buildHud();
    for (const Case& c : kCases) {
        data->setCoinNum(c.coins);
        data->setBulletNum(c.bullets);
        // The setters change only the data; it takes a step of the HUD to bring the labels up to
        // date.
        runFrames(1);
        EXPECT_EQ(hud->coinTxt->getString(), c.coinText);
        EXPECT_EQ(hud->bulletTxt->getString(), c.bulletText);
    }
}

// The rows form one sequence and their order matters: whether hearts blink depends on the lives of
// the row before, which the HUD remembers in shownBloodNum.
TEST_F(HudTest, HeartsShowTheLivesAndBlinkWhenOneIsGained) {
    struct Row {
        int lives;
        bool shown[3];
        bool blink;
        const char* why;
    };
    const Row kRows[] = {
        {2, {true, true, false}, false, "as built"},
        {3, {true, true, true}, true, "a life gained: all three blink"},
        {2, {true, true, false}, false, "a life lost: no blink"},
        {0, {false, false, false}, false, "no lives, no hearts"},
        {1, {true, false, false}, true, "from none to one"},
        {1, {true, false, false}, false, "unchanged"},
    };
    // Set before the HUD is built, so that it starts with 2 as the shown number and the first row
    // does not count as a gain.
    data->setBloodNum(2);
    buildHud();
    EXPECT_EQ(hud->shownBloodNum, 2);
    for (const Row& r : kRows) {
        data->setBloodNum(r.lives);
        runFrames(1);
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(hud->heartSps[i]);
            EXPECT_EQ(hud->heartSps[i]->isVisible(), r.shown[i]) << r.why << ", heart " << i + 1;
            // The blink is seen as a running action on every heart, hidden ones included: going
            // from 0 to 1 life starts it on all three although only the first is shown.
            EXPECT_EQ(hud->heartSps[i]->getNumberOfRunningActions() > 0, r.blink) << r.why << ", heart " << i + 1;
        }
        EXPECT_EQ(hud->shownBloodNum, r.lives);
        runFrames(90);   // let a blink finish
    }
}

TEST_F(HudTest, AHeldJumpLastsLimitPlusOneFrames) {
    struct Case {
        float vx;
        int limit;
        int frames;
    };
    // Standing or walking slowly: 13; a running start: 18.
    const Case kCases[] = {{0, 13, 14}, {1.0f, 13, 14}, {-1.0f, 13, 14}, {1.01f, 18, 19}, {-4.5f, 18, 19}};
    buildHud();
    for (const Case& c : kCases) {
        hero->onGroundFlag = true;
        hero->velocity = {c.vx, 0};
        takeSounds();
        dispatcher()->handleKeyPressed(KeyCode::Space);
        EXPECT_EQ(data->jumpKeepLimit, c.limit) << c.vx;
        EXPECT_EQ(countSound("Jump Small"), 1) << c.vx;
        int kept = 0;
        // 40 is well beyond the longest hold of 19, so a hold that never ends shows up as a wrong
        // count and not as an endless loop.
        for (int i = 0; i < 40; ++i) {
            // Cleared before each step, so a 12 afterwards must have been set by that step and is
            // not left from the one before.
            hero->velocity.y = 0;
            runFrames(1);
            if (hero->velocity.y != 12.0f) break;
            ++kept;
        }
        EXPECT_EQ(kept, c.frames) << c.vx;
        // The key is still down here: the hold has ended by itself at its limit. The release comes
        // only after these checks.
        EXPECT_FALSE(data->jumpHeld) << c.vx;
        EXPECT_EQ(hud->jumpHoldFrames, 0) << c.vx;
        dispatcher()->handleKeyReleased(KeyCode::Space);
    }
}

TEST_F(HudTest, ReleasingTheJumpEndsTheHold) {
    buildHud();
    hero->onGroundFlag = true;
    dispatcher()->handleKeyPressed(KeyCode::J);
    runFrames(5);
    EXPECT_EQ(hud->jumpHoldFrames, 5);
    dispatcher()->handleKeyReleased(KeyCode::J);
    // Wipes out the speed left by the hold; if the release had not ended it, the next step would
    // set 12 again.
    hero->velocity.y = 0;
    runFrames(1);
    EXPECT_EQ(hero->velocity.y, 0.0f);
    EXPECT_EQ(hud->jumpHoldFrames, 0);
}

// Any one of the three flags is enough for a jump. The button picture reacts to the press itself,
// so it shows as pressed even when the jump is refused.
TEST_F(HudTest, AJumpNeedsSolidGroundOrABounce) {
    struct Case {
        bool onGround, onLift, bounce, accepted;
        const char* why;
    };
    const Case kCases[] = {
        {false, false, false, false, "in mid-air"},
        {true, false, false, true, "on the ground"},
        {false, true, false, true, "on a lift"},
        {false, false, true, true, "the air jump after a stomp"},
    };
    buildHud();
    for (const Case& c : kCases) {
        hero->onGroundFlag = c.onGround;
        hero->onLiftFlag = c.onLift;
        hero->bounceJumpAllowed = c.bounce;
        hero->velocity = {0, 0};
        takeSounds();
        dispatcher()->handleKeyPressed(KeyCode::LowerJ);
        EXPECT_TRUE(showsPressed("jump")) << c.why;
        EXPECT_EQ(data->jumpHeld, c.accepted) << c.why;
        EXPECT_EQ(countSound("Jump Small"), c.accepted ? 1 : 0) << c.why;
        // Fails only when a jump was accepted and the permission is still there; one bounce is
        // good for one jump.
        EXPECT_FALSE(hero->bounceJumpAllowed && c.accepted) << c.why << ": the air jump is used up";
        runFrames(1);
        EXPECT_EQ(hero->velocity.y, c.accepted ? 12.0f : 0.0f) << c.why << ": a refused jump starts no hold";
        dispatcher()->handleKeyReleased(KeyCode::LowerJ);
        // A step after the release brings the hold count back to 0 before the next case starts.
        runFrames(1);
    }
}

// Worked through: 6.1 gives 20 x 1.1 / 5 = 4.4, cut to 4, and 3 gives -8. The coasting flag is set
// at every speed; only above 5 is the number of frames positive.
TEST_F(HudTest, ReleasingFireCoastsOnlyAboveWalkingSpeed) {
    struct Case {
        float vx;
        int coastFrames;
    };
    // 20 x (|vx| - 5) / 5, truncated toward zero.
    const Case kCases[] = {{0, -20}, {3, -8}, {5, 0}, {6.1f, 4}, {7.5f, 10}, {-10, 20}};
    buildHud();
    for (const Case& c : kCases) {
        hero->velocity = {c.vx, 0};
        dispatcher()->handleKeyPressed(KeyCode::Shift);
        dispatcher()->handleKeyReleased(KeyCode::Shift);
        EXPECT_TRUE(hero->coasting) << c.vx;
        EXPECT_EQ(hero->coastFrames, c.coastFrames) << c.vx;
    }
    dispatcher()->handleKeyPressed(KeyCode::Left);
    EXPECT_FALSE(hero->coasting) << "a direction press ends the coast";
    // Set by hand, because the press of Left has just cleared it and Right has to be shown to do
    // the same.
    hero->coasting = true;
    dispatcher()->handleKeyPressed(KeyCode::Right);
    EXPECT_FALSE(hero->coasting);
}

TEST_F(HudTest, GemMarksFollowTheFinds) {
    // Set before the build, which must show gems already found without any call to showGem().
    data->levelGemFound = {false, true, false};
    buildHud();
    EXPECT_FALSE(hud->gemSps[0]->isVisible());
    EXPECT_TRUE(hud->gemSps[1]->isVisible());
    EXPECT_FALSE(hud->gemSps[2]->isVisible());
    // Near misses: a number too high, an empty name, a capital letter, a missing digit and a
    // trailing space. Only the exact names gem1 to gem3 may change a mark.
    for (const char* other : {"gem4", "", "Gem1", "gem", "gem1 "}) hud->showGem(other);
    EXPECT_EQ(data->levelGemFound, (std::array<bool, 3>{false, true, false}));
    EXPECT_FALSE(hud->gemSps[0]->isVisible());
    hud->showGem("gem3");
    EXPECT_TRUE(hud->gemSps[2]->isVisible());
    hud->showGem("gem1");
    EXPECT_TRUE(hud->gemSps[0]->isVisible());
    EXPECT_EQ(data->levelGemFound, (std::array<bool, 3>{true, true, true}));
}

// Level 0 gets no parts, no listeners and no stepping, yet the build still clears the held
// controls and the pause and resets the clock to 170.
TEST_F(HudTest, TheDemoLevelBuildsNothingAndStepsNothing) {
    data->leftHeld = data->rightHeld = data->jumpHeld = data->paused = true;
    data->timeLeft = 12;
    const size_t listeners = dispatcher()->getListenerCount();
    buildHud(0);
    EXPECT_EQ(hud->getChildrenCount(), 0u);
    EXPECT_EQ(dispatcher()->getListenerCount(), listeners);
    EXPECT_FALSE(data->leftHeld || data->rightHeld || data->jumpHeld || data->paused);
    EXPECT_EQ(data->timeLeft, 170);

    // In a played level a time of 0 would ask for the hero's death at the next step; here 120
    // steps must change nothing.
    data->timeLeft = 0;
    data->setCoinNum(5);
    runFrames(120);
    EXPECT_EQ(data->timeLeft, 0);
    EXPECT_EQ(hud->clockFrames, 0);
    EXPECT_TRUE(hero->dyingCalls.empty());
    touchBegan(1, {100, 50});
    dispatcher()->handleKeyPressed(KeyCode::Right);
    EXPECT_FALSE(data->leftHeld || data->rightHeld);
    EXPECT_EQ(nextTutorials, 0);
}

TEST_F(HudTest, MissingContentLeavesAWorkingHud) {
    // The parts are taken away before buildHud(), as that is when they are looked up.
    std::filesystem::remove(dir / "node/TopLeftHudNode.csb");
    std::filesystem::remove(dir / "node/TopRightHudNode.csb");
    std::filesystem::remove(dir / "css_pics/clock_bg.png");
    for (const char* b : {"left", "right", "jump", "fire"}) {
        SpriteFrameCache::getInstance()->removeSpriteFrameByName(std::string("button/") + b + ".png");
        SpriteFrameCache::getInstance()->removeSpriteFrameByName(std::string("button/") + b + "_pressed.png");
    }
    buildHud();
    EXPECT_EQ(hud->timeTxt, nullptr);
    EXPECT_EQ(hud->heartSps[0], nullptr);
    EXPECT_EQ(hud->clockBg, nullptr);
    data->timeLeft = 3;
    runFrames(60);   // ticks and shows the countdown figure without its backdrop
    EXPECT_EQ(data->timeLeft, 2);

    // The controls keep their places: the fire zone starts at the fire position.
    hero->onGroundFlag = true;
    // A tenth to the left of the fire zone's edge at 1056 still jumps; on the edge itself the
    // touch fires and takes one of the 20 bullets.
    touchBegan(1, {1055.9f, 290});
    EXPECT_TRUE(data->jumpHeld);
    touchEnded(1, {1055.9f, 290});
    touchBegan(2, {1056, 290});
    EXPECT_EQ(data->bulletNum, 19);
    touchEnded(2, {1056, 290});
    touchBegan(3, {0, 640});   // no pause picture: the corner is just the left band
    touchEnded(3, {0, 640});
    EXPECT_FALSE(data->paused);
}

}  // namespace
}  // namespace hudtest
