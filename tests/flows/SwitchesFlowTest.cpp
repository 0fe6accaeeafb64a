// The sound and music switches in the real program: set on the title, kept
// by the store into the next run, and flipped back in the pause overlay,
// where the music waits for the resume.
#include "FlowKit.h"

namespace {

using namespace flows;

class SwitchesFlowTest : public FlowTest {};

TEST_F(SwitchesFlowTest, TheTitlesSwitchesHoldIntoTheNextRunAndThePauseTurnsThemBack) {
    writeLevel(2, walkToGoalLevel());
    const Point sound = button("BeginNode.csb", "audioNode/soundBtn");
    const Point music = button("BeginNode.csb", "audioNode/musicBtn");
    Script title;
    title.wait(10);
    const long soundOff = title.now();
    title.tap(sound, "BeginScene", "the title's sound switch").wait(10);
    const long musicOff = title.now();
    title.tap(music, "BeginScene", "the title's music switch").wait(10);
    const long musicOn = title.now();
    title.tap(music, "BeginScene", "the title's music switch").wait(10);
    title.tap(music, "BeginScene", "the title's music switch").wait(10);
    RunResult r1 = run(title, {}, title.now());
    ASSERT_EQ(r1.code, 0) << r1.err;
    const Trace& t1 = r1.trace;
    EXPECT_EQ(t1.screens(), std::vector<std::string>{"BeginScene"});
    // The tap's own sound comes before the switch goes off.
    EXPECT_EQ(t1.events("", soundOff + 1, soundOff + 1),
              (std::vector<std::string>{"sound:Button", "store:play_sound=0"}));
    EXPECT_EQ(t1.events("", musicOff + 1, musicOff + 1),
              (std::vector<std::string>{"store:play_music=0", "music:stop"}));
    // On again, the title's track starts from its beginning; then off for good.
    EXPECT_EQ(t1.events("", musicOn + 1), (std::vector<std::string>{"store:play_music=1", "music:music_1",
                                                                     "store:play_music=0", "music:stop"}));

    // The next run: no music on the title, no sounds, and a level without its track.
    Script quiet;
    quiet.wait(10);
    RunResult r2 = run(quiet, {}, quiet.now());
    ASSERT_EQ(r2.code, 0) << r2.err;
    EXPECT_EQ(r2.trace.events("music:"), std::vector<std::string>{});

    const Point pause = hudPausePoint(res());
    const Point pauseSound = button("PauseNode.csb", "audioNode/soundBtn");
    const Point pauseMusic = button("PauseNode.csb", "audioNode/musicBtn");
    Script level;
    level.wait(10).tap(pause, "GameScene", "the HUD's pause").wait(10);
    const long on = level.now();
    level.tap(pauseMusic, "PauseLayer", "the pause's music switch").wait(5);
    level.tap(pauseSound, "PauseLayer", "the pause's sound switch").wait(20);
    const long resume = level.now();
    level.tap(button("PauseNode.csb", "resumeBtn"), "PauseLayer", "the pause's resume").wait(10);
    RunResult r3 = run(level, {"--start", "play:2"}, level.now());
    ASSERT_EQ(r3.code, 0) << r3.err;
    const Trace& t3 = r3.trace;
    EXPECT_EQ(t3.screens(), (std::vector<std::string>{"GameScene", "GameScene+PauseLayer", "GameScene"}));
    EXPECT_EQ(t3.events("music:", 1, resume), std::vector<std::string>{}) << "music off: the level has no track";
    EXPECT_EQ(t3.events("sound:", 1, on), std::vector<std::string>{}) << "sound off: the pause is silent";
    EXPECT_TRUE(t3.at(on + 1)->has("store:play_music=1"));
    EXPECT_TRUE(t3.at(on + 8)->has("store:play_sound=1"));
    // Switched on in the pause, the music waits for the resume, which brings the level's track.
    EXPECT_EQ(t3.events("", resume + 1, resume + 1),
              (std::vector<std::string>{"sound:Button", "sound:Pause Off", "music:music_2"}));
    EXPECT_FALSE(t3.frames.back().paused);
    const std::vector<std::string> kept = store();
    for (const char* line : {"play_sound=1", "play_music=1"})
        EXPECT_NE(std::find(kept.begin(), kept.end(), line), kept.end()) << line;
}

}  // namespace
