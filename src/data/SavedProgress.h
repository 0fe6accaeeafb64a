// Persisted progress and switches: each value has a "_has_key" marker that
// says whether its first-run value was written, a loader that reads the
// store once per run into a mirror field, and clamped writes that update
// mirror and store at once. Part of the game data (DataStub derives from it).
#pragma once

#include <string>

class SavedProgress {
public:
    // The run's progress: the game data's.
    static SavedProgress& get();

    void initBloodNum();
    void initBulletNum();
    void initCoinNum();
    void initCurrentLevelNum();
    void initReachLevelNum();
    void initPlaySound();
    void initPlayMusic();
    void initTutorialShowed();
    void initReviewTipShowed();
    void setCoinNum(int n);
    void setBloodNum(int n);
    void setBulletNum(int n);
    void setCurrentLevelNum(int n);
    void setReachLevelNum(int n);
    void setPlaySound(bool on);
    void setPlayMusic(bool on);
    void setTutorialShowed(bool on);
    void setReviewTipShowed(bool on);
    static std::string getGemKey(int level, int gemId);
    bool getGemPickStatus(int level, int gemId);
    void setGemPicked(int level, int gemId);

    int bloodNum = 0;
    bool bloodNumRead = false;
    int bulletNum = 0;
    bool bulletNumRead = false;
    int coinNum = 0;
    bool coinNumRead = false;
    int currentLevelNum = 0;
    bool currentLevelNumRead = false;
    int reachLevelNum = 0;
    bool reachLevelNumRead = false;
    bool playSoundOn = false;
    bool playSoundRead = false;
    bool playMusicOn = false;
    bool playMusicRead = false;
    bool reviewTipShowed = false;
    bool reviewTipShowedRead = false;
    bool tutorialShowed = false;
    bool tutorialShowedRead = false;

protected:
    SavedProgress() = default;
    ~SavedProgress() = default;

private:
    // One persisted value: loader flag, mirror, key, first-run value and range.
    int loadStored(const char* key, bool isBool, int firstRun, int lowest, int highest);
    void loadInt(bool& read, int& mirror, const char* key, int firstRun, int lowest, int highest);
    void loadBool(bool& read, bool& mirror, const char* key, bool firstRun);
    void storeInt(const char* key, int value);
    void storeBool(const char* key, bool value);
};
