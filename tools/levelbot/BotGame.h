// The game, launched in this process on one level as the program launches it
// headless (same content, a new store, the silent audio of the game clock),
// but stepped by the bot and never drawn. The bot forks this process to try
// inputs from a shared state; the store lives in memory so every copy has its
// own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"

class GameApplication;

// What the bot sees of the play between two frames.
struct FrameView {
    bool hasHero = false;
    float x = 0, y = 0, vx = 0, vy = 0;
    bool canJump = false;   // a jump pressed now would start
    bool dying = false;
    bool paused = false;
    bool tutorial = false;  // the tutorial overlay is up
    bool resultShown = false;   // the result overlay or the ending is up
    int bosses = 0;         // bosses in the level
    int bossHits = 0;       // hits they have taken
    float bossX = 0;        // where the nearest one is
    int gems = 0;           // gems found in this level
    float nextGemX = 1e9f;  // the leftmost gem still in the level
    float nextGemY = 0;
};

// What happened in one frame, from the trace notes.
struct FrameNotes {
    bool won = false;    // the level end: the goal's sound or a new reached level
    bool hurt = false;
    bool died = false;
    bool shown = false;   // a hidden brick was bumped into sight
};

class BotGame {
public:
    BotGame();
    ~BotGame();
    BotGame(const BotGame&) = delete;
    BotGame& operator=(const BotGame&) = delete;

    // False with *error when the content or the level cannot be loaded.
    // `searchPath` (when not empty) comes before the content, as the
    // program's --search-path does.
    bool launch(const std::string& resDir, const std::string& dataDir, const std::string& searchPath, int level,
                std::string* error);

    FrameView look() const;
    // Hands the events to the game, then runs one fixed step. With `traceLine`
    // the frame's line of the program's trace is made as well.
    FrameNotes step(long frame, const std::vector<InputEvent>& events, std::string* traceLine = nullptr);

private:
    std::unique_ptr<GameApplication> app_;
    int level_ = 0;
};
