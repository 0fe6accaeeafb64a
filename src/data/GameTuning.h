// The game's tuning values: one read-only table for the run.
#pragma once

struct GameTuning {
    static const GameTuning& get();
    // Tests only: the table to change, and back to its values.
    static GameTuning& forTests();
    static void resetForTests();

    int reviveGemCost = 2;
    int hurryTime = 30;          // seconds left when the hurry music starts
    int levelTime = 170;         // a level's countdown, in seconds
    int startBloodNum = 2;       // the lives of a first run
    int maxBloodNum = 3;
    int defaultBloodNum = 2;     // the same as startBloodNum
    int maxBulletNum = 20;
    int defaultBulletNum = 3;
    int maxCoinNum = 100;
    int defaultCoinNum = 0;
    int lastLevelNum = 70;
    int defaultCurrentLevelNum = 1;
    int maxReachLevelNum = 70;
    int defaultReachLevelNum = 1;
    bool defaultPlaySound = true;
    bool defaultPlayMusic = true;
    bool defaultReviewTipShowed = false;
    bool defaultTutorialShowed = false;
};
