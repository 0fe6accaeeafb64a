// Sound durations read from file headers, and the silent backend that reports
// sounds finished after that time on the game clock.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFiles.h"
#include "ServicesTestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/audio/AudioDuration.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "kit/TestKit.h"
#include "platform/GameClockAudioBackend.h"

using engine::AudioEngine;
using namespace services_test;

namespace {

// Durations are computed from WAV and MPEG bytes built in memory, then the same kinds of file are
// played through the engine without a sound device. The plain tests call the header readers
// directly. The fixture tests write files into a scratch folder and advance the game clock in
// steps of 1/60 s, so a sound's length becomes an exact number of steps until its finish callback.
// Director, AudioEngine and FileUtils are shared by the whole process, so the fixture resets or
// restores them around each test.
TEST(AudioDuration, WavTable) {
    struct Case {
        const char* name;
        WavSpec spec;
        double seconds;
    };
    // The expected time is frames divided by sample rate; channels and bits only change the block
    // size. The odd LIST chunk has five bytes and a pad byte, so a reader that skips just five
    // lands one byte before "fmt ". The last two cases hold 4410 frames of 2 bytes, 8820 bytes,
    // whatever size they claim: 8820 / 2 / 44100 = 0.1 s, while believing 1000000 would give about
    // 11.3 s.
    const std::vector<Case> cases = {
        {"mono 16-bit", {44100, 1, 16, 22050}, 0.5},
        {"stereo 8-bit", {22050, 2, 8, 22050}, 1.0},
        {"stereo 16-bit 48 kHz", {48000, 2, 16, 24000}, 0.5},
        {"float", {44100, 2, 32, 44100, 3}, 1.0},
        {"one frame of the game", {44100, 1, 16, 735}, 1.0 / 60},
        {"empty", {44100, 1, 16, 0}, 0.0},
        {"odd chunk before fmt", {44100, 1, 16, 11025, 1, true}, 0.25},
        {"streamed: size unknown", {44100, 1, 16, 4410, 1, false, 0xFFFFFFFF}, 0.1},
        {"cut short: claims more", {44100, 1, 16, 4410, 1, false, 1000000}, 0.1},
    };
    for (const auto& c : cases) {
        std::string error;
        auto d = engine::wavDuration(makeWav(c.spec), &error);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(d) << c.name << ": " << error;
        EXPECT_NEAR(*d, c.seconds, 1e-9) << c.name;
    }
}

TEST(AudioDuration, BadWavFilesAreRefusedWithAReason) {
    std::vector<uint8_t> noData = makeWav({});
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format body make 36, so the format is
    // whole and just the data chunk is gone.
    noData.resize(36);  // up to the end of "fmt "
    // The format and its 100 frames are otherwise sound, so the zero divisor is the one reason
    // left to refuse it.
    std::vector<uint8_t> zeroRate = makeWav({0, 1, 16, 100});
    std::vector<uint8_t> notWave = makeWav({});
    // Bytes 8 to 11 hold the form type; the rest stays a valid WAV file.
    std::memcpy(&notWave[8], "AVI ", 4);
    std::vector<uint8_t> shortFmt = makeWav({});
    // The chunk header still announces 16 bytes, but only 4 follow: format and channels. The
    // sample rate would start at byte 24.
    shortFmt.resize(24);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty file", {}},
        {"not RIFF", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"not WAVE", notWave},
        {"no data chunk", noData},
        {"zero sample rate", zeroRate},
        {"fmt cut short", shortFmt},
    };
    for (const auto& [name, bytes] : cases) {
        // Fresh for each case, so a message left by an earlier file can't pass for this one's
        // reason.
        std::string error;
        EXPECT_FALSE(engine::wavDuration(bytes, &error)) << name;
        EXPECT_NE(error, "") << name;
    }
}

// The expected time counts whole audio frames: frames times samples per frame, divided by the
// rate.
TEST(AudioDuration, Mp3Table) {
    const MpegSpec m1 = mpeg1L3();
    const MpegSpec m2 = mpeg2L3Mono();
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        double seconds;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> v;
        appendFrames(v, m1, 40);
        cases.push_back({"plain frames", v, 40 * 1152 / 44100.0});
    }
    {
        std::vector<uint8_t> v;
        appendFrames(v, m2, 50);
        cases.push_back({"MPEG 2 mono", v, 50 * 576 / 22050.0});
    }
    {
        std::vector<uint8_t> v;
        // The tag body is filled with bytes that look like frame syncs, so the reader has to jump
        // over it by its size. That size is stored 7 bits to a byte: 1000 is written as 0, 0, 7,
        // 104, since 7 * 128 + 104 = 1000.
        appendId3v2(v, 1000);
        appendFrames(v, m1, 10);
        appendId3v1(v);
        cases.push_back({"ID3 tags at both ends", v, 10 * 1152 / 44100.0});
    }
    {
        std::vector<uint8_t> v;
        appendFrames(v, m1, 5);
        // The 0xFF in the middle is followed by 0x00 and so starts no frame; the reader must
        // search on to the next real header and still count 5 + 5 frames.
        v.insert(v.end(), {0x00, 0x12, 0xFF, 0x00, 0x34});  // junk between frames
        appendFrames(v, m1, 5);
        cases.push_back({"junk between frames", v, 10 * 1152 / 44100.0});
    }
    {
        // An encoder's gapless figures: 21 frames less 576 + 1566 samples = 0.5 s exactly.
        std::vector<uint8_t> v;
        // The file holds 22 frames, but the one with the Info header is not audio. 21 * 1152 =
        // 24192 samples, less 2142 of delay and padding, leaves 22050, which is 0.5 s at 44100 Hz.
        appendInfoFrame(v, m1, 21, 576, 1566);
        appendFrames(v, m1, 21);
        cases.push_back({"Info frame with delay and padding", v, 0.5});
    }
    {
        std::vector<uint8_t> v;
        // The last argument selects mono, whose shorter side information puts the Info header 9
        // bytes after the 4 header bytes instead of 17. A reader using the stereo offset would
        // miss it and count the frame as sound.
        appendInfoFrame(v, m2, 30, 576, 1000, false);
        appendFrames(v, m2, 30);
        cases.push_back({"MPEG 2 Info frame", v, (30 * 576 - 1576) / 22050.0});
    }
    {
        // The last frame is cut: only whole frames play.
        std::vector<uint8_t> v;
        appendFrames(v, m1, 8);
        // 8 * 417 - 200 = 3136 bytes: seven whole frames take 2919, and the 217 left start with a
        // good header but are too short for a frame.
        v.resize(v.size() - 200);
        cases.push_back({"cut-off last frame", v, 7 * 1152 / 44100.0});
    }
    for (const auto& c : cases) {
        std::string error;
        auto d = engine::mp3Duration(c.file, &error);
        ASSERT_TRUE(d) << c.name << ": " << error;
        EXPECT_NEAR(*d, c.seconds, 1e-9) << c.name;
        // Only bytes are passed, no file name, so the format has to be recognised from the
        // content, even behind an ID3 tag. The result must equal the direct one exactly.
        auto any = engine::audioDuration(c.file, &error);
        ASSERT_TRUE(any) << c.name;
        EXPECT_EQ(*any, *d) << c.name;
    }
}

TEST(AudioDuration, FilesWithoutMpegFramesAreRefused) {
    std::vector<uint8_t> tagOnly;
    // 300 bytes of sync look-alikes with nothing after them: a reader that scanned the tag body
    // could take them for audio.
    appendId3v2(tagOnly, 300);
    // Each size byte may use only its lower 7 bits, so 0x80 makes the size invalid.
    std::vector<uint8_t> badTag = {'I', 'D', '3', 4, 0, 0, 0x80, 0, 0, 0};
    std::vector<uint8_t> text(500, 'a');
    // A lone header-looking byte pair without a following frame.
    std::vector<uint8_t> loneSync(300, 0);
    // Together with the next two bytes this is a complete header of a 417-byte frame. From offset
    // 10 the next frame would start at 427, past the end of the 300 bytes.
    loneSync[10] = 0xFF;
    loneSync[11] = 0xFB;
    loneSync[12] = 0x90;
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}}, {"only a tag", tagOnly}, {"damaged tag size", badTag}, {"text", text}, {"lone sync word", loneSync},
    };
    for (const auto& [name, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(engine::mp3Duration(bytes, &error)) << name;
        EXPECT_NE(error, "") << name;
    }
}

// The engine with its silent backend, files in a scratch folder, the
// director's fixed step as the clock.
class SilentAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->resetForTests();
        AudioEngine::end();
        // Kept before the next line replaces them, since later tests use the same FileUtils.
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        std::filesystem::create_directories(dir / "sound");
        writeFile(dir / "sound/half.wav", makeWav({44100, 1, 16, 22050}));
        writeFile(dir / "sound/second.wav", makeWav({22050, 2, 16, 22050}));
        // 0.51 s is 30.6 steps, so this sound ends between two steps and shows the rounding.
        writeFile(dir / "sound/odd.wav", makeWav({44100, 1, 16, 22491}));  // 0.51 s
        // 735 = 44100 / 60 samples: exactly one step.
        writeFile(dir / "sound/frame.wav", makeWav({44100, 1, 16, 735}));
        writeFile(dir / "sound/empty.wav", makeWav({44100, 1, 16, 0}));
        std::vector<uint8_t> mp3;
        appendFrames(mp3, mpeg1L3(), 40);  // 1.0449 s
        writeFile(dir / "sound/music_1.mp3", mp3);
        // The file can be found and begins like a WAV, but has no format or data to take a time
        // from, unlike a file that is missing.
        writeFile(dir / "sound/broken.wav", std::string("RIFF????WAVEjunk"));
    }
    // Ending the engine keeps a sound that a test left playing out of the next test.
    void TearDown() override {
        AudioEngine::end();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    static void step(int n = 1) { testkit::runFrames(n); }
    // Steps until the id reports its end; answers the number of steps (or -1).
    static int stepsUntilFinished(int id, int limit = 2000) {
        bool done = false;
        AudioEngine::setFinishCallback(id, [&done](int, const std::string&) { done = true; });
        // The step comes before the check, so an answer of 1 means the sound ended within the
        // first step.
        for (int n = 1; n <= limit; ++n) {
            step();
            if (done) return n;
        }
        return -1;
    }

    ScratchDir dir;
    std::vector<std::string> savedPaths_;
};

TEST_F(SilentAudioTest, ASoundFinishesWhenItsPlayingTimeHasPassedOnTheGameClock) {
    struct Case {
        const char* file;
        int steps;  // of 1/60 s: the first step at which the time has passed
    };
    // The steps are the seconds times 60, rounded up, and at least 1: odd.wav gives 30.6 and so
    // 31, music_1.mp3 gives 62.7 and so 63. The empty file also takes a step: its end is reported
    // by the clock, not from inside play2d, when no callback could be set yet.
    const std::vector<Case> cases = {
        {"sound/half.wav", 30},     {"sound/second.wav", 60}, {"sound/odd.wav", 31},
        {"sound/frame.wav", 1},     {"sound/empty.wav", 1},   {"sound/music_1.mp3", 63},
    };
    for (const auto& c : cases) {
        const int id = AudioEngine::play2d(c.file);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID) << c.file;
        EXPECT_TRUE(AudioEngine::isPlaying(id));
        EXPECT_EQ(stepsUntilFinished(id), c.steps) << c.file;
        EXPECT_FALSE(AudioEngine::isPlaying(id));
    }
}

TEST_F(SilentAudioTest, TheCallbackNamesTheIdAndFileAndMayStartTheNextSound) {
    std::vector<std::pair<int, std::string>> heard;
    std::vector<int> heardAtStep;
    int stepNo = 0;
    const int first = AudioEngine::play2d("sound/half.wav");
    int second = -2;
    AudioEngine::setFinishCallback(first, [&](int id, const std::string& file) {
        heard.emplace_back(id, file);
        heardAtStep.push_back(stepNo);
        // Starts a sound and sets its callback while the engine is still reporting the end of the
        // first, so that report must cope with new entries.
        second = AudioEngine::play2d("sound/half.wav");
        AudioEngine::setFinishCallback(second, [&](int id2, const std::string& file2) {
            heard.emplace_back(id2, file2);
            heardAtStep.push_back(stepNo);
        });
    });
    // stepNo is raised before each step, so the callbacks record the step that is running. Going
    // on to 200 shows that nothing reports a second time.
    for (stepNo = 1; stepNo <= 200; ++stepNo) step();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(first, std::string("sound/half.wav")));
    EXPECT_EQ(heard[1], std::make_pair(second, std::string("sound/half.wav")));
    EXPECT_NE(first, second);
    // The second sound starts during step 30 and gets its full 30 steps from there; counting the
    // step that started it would give 59.
    EXPECT_EQ(heardAtStep, (std::vector<int>{30, 60}));
}

TEST_F(SilentAudioTest, PausedTimeDoesNotCountAndStoppedOrLoopingSoundsNeverReport) {
    const int paused = AudioEngine::play2d("sound/half.wav");
    int calls = 0;
    AudioEngine::setFinishCallback(paused, [&](int, const std::string&) { ++calls; });
    // Uses 10 of the 30 steps; the 100 paused ones below must leave the other 20 untouched.
    step(10);
    AudioEngine::pauseAll();
    step(100);
    EXPECT_EQ(calls, 0);
    // Started while the others are paused: plays at once.
    const int fresh = AudioEngine::play2d("sound/frame.wav");
    // pauseAll holds the sounds playing at that moment, not later ones. The step taken here does
    // not count for the paused sound either.
    EXPECT_EQ(stepsUntilFinished(fresh), 1);
    AudioEngine::resumeAll();
    // 10 + 19 = 29 steps played, one short of the end.
    step(19);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);

    const int stopped = AudioEngine::play2d("sound/half.wav");
    const int looping = AudioEngine::play2d("sound/music_1.mp3", true);
    int more = 0;
    AudioEngine::setFinishCallback(stopped, [&](int, const std::string&) { ++more; });
    AudioEngine::setFinishCallback(looping, [&](int, const std::string&) { ++more; });
    step(5);
    AudioEngine::stop(stopped);
    EXPECT_FALSE(AudioEngine::isPlaying(stopped));
    // About nine and a half rounds of the 1.0449 s music pass here, and none of the round ends may
    // report.
    step(600);
    EXPECT_EQ(more, 0);
    EXPECT_TRUE(AudioEngine::isPlaying(looping));
    AudioEngine::stopAll();
    EXPECT_FALSE(AudioEngine::isPlaying(looping));
    step(100);
    EXPECT_EQ(more, 0);
}

// One sound paused by id waits through pauseAll and resumeAll (the window
// going away and coming back) and goes on from where it was when resumed.
TEST_F(SilentAudioTest, ASoundPausedByIdWaitsUntilResumedById) {
    const int held = AudioEngine::play2d("sound/half.wav");     // 30 steps
    const int other = AudioEngine::play2d("sound/second.wav");  // 60 steps
    std::vector<std::string> ended;
    AudioEngine::setFinishCallback(held, [&](int, const std::string&) { ended.push_back("held"); });
    AudioEngine::setFinishCallback(other, [&](int, const std::string&) { ended.push_back("other"); });
    // The held sound plays 10 of its 30 steps, then the other goes on alone to 20 of its 60.
    step(10);
    AudioEngine::pause(held);
    step(10);
    AudioEngine::pauseAll();
    step(100);
    AudioEngine::resumeAll();
    // Exactly the 40 steps the other sound still needs. Had resumeAll also woken the held one,
    // with 20 steps left it would have ended first.
    step(40);
    EXPECT_EQ(ended, std::vector<std::string>{"other"}) << "the other one played on after resumeAll";
    step(200);
    EXPECT_EQ(ended, std::vector<std::string>{"other"});
    AudioEngine::resume(held);
    step(19);
    EXPECT_EQ(ended.size(), 1u) << "20 of its 30 steps were left";
    step(1);
    EXPECT_EQ(ended, (std::vector<std::string>{"other", "held"}));
    AudioEngine::pause(held);   // an id that has ended: nothing
    // No expectation follows: the calls just have to return for an ended id and for one that was
    // not started here.
    AudioEngine::resume(12345);
}

// The window's device comes after the first frame: it is told the levels and
// the preloads so far, and starts what the clock still plays, paused as it
// is; what has ended or stopped by then never reaches it.
TEST_F(SilentAudioTest, ASoundDeviceThatComesLateStartsWhatTheClockStillPlays) {
    // Writes each call it gets as a line of text into the test's list, so calls and their order
    // can be compared at once. Volumes are written in tenths: 0.5 becomes 5.
    class Device : public engine::AudioBackend {
    public:
        explicit Device(std::vector<std::string>& heard) : heard_(heard) {}
        bool preload(const std::string& path) override { return say("preload " + name(path)); }
        bool play(int id, const std::string& path, bool loop, float volume) override {
            return say("play " + std::to_string(id) + " " + name(path) + (loop ? " loop " : " once ") +
                       std::to_string(int(volume * 10)));
        }
        void stop(int id) override { say("stop " + std::to_string(id)); }
        void stopAll() override { say("stopAll"); }
        void pauseAll() override { say("pauseAll"); }
        void resumeAll() override { say("resumeAll"); }
        void pause(int id) override { say("pause " + std::to_string(id)); }
        void resume(int id) override { say("resume " + std::to_string(id)); }
        void setVolumes(float music, float effects) override {
            say("volumes " + std::to_string(int(music * 10)) + " " + std::to_string(int(effects * 10)));
        }

    private:
        // Drops the folder, so the expected lines don't depend on where the scratch folder lies.
        static std::string name(const std::string& path) { return std::filesystem::path(path).filename().string(); }
        bool say(const std::string& what) {
            heard_.push_back(what);
            return true;
        }
        std::vector<std::string>& heard_;
    };
    // The backend is used here without AudioEngine, so the test gives full paths and chooses the
    // ids itself.
    const auto file = [&](const char* name) { return (std::filesystem::path(dir.path()) / "sound" / name).string(); };
    std::vector<int> ended;
    platform::GameClockAudioBackend sound;
    sound.setFinishHandler([&](int id) { ended.push_back(id); });
    sound.setVolumes(0.5f, 0.8f);
    sound.preload(file("half.wav"));
    // Four fates by the time the device comes: 1 loops, 2 runs out after one step, 3 is paused and
    // 4 is stopped.
    ASSERT_TRUE(sound.play(1, file("music_1.mp3"), true, 0.6f));
    ASSERT_TRUE(sound.play(2, file("frame.wav"), false, 1.0f));
    ASSERT_TRUE(sound.play(3, file("second.wav"), false, 1.0f));
    ASSERT_TRUE(sound.play(4, file("half.wav"), false, 1.0f));
    sound.pause(3);
    sound.stop(4);
    step(2);
    // This backend is not the engine's, so the test updates it after moving the clock two steps,
    // past the single step of frame.wav.
    sound.update();
    EXPECT_EQ(ended, std::vector<int>{2});

    std::vector<std::string> heard;
    sound.attachDevice(std::make_unique<Device>(heard));
    // Order matters: volumes before any sound starts, and sound 3 is started before it is paused,
    // since the device does not know its id earlier. half.wav is still preloaded although sound 4,
    // which used it, was stopped.
    EXPECT_EQ(heard, (std::vector<std::string>{"volumes 5 8", "preload half.wav", "play 1 music_1.mp3 loop 6",
                                               "play 3 second.wav once 10", "pause 3"}));
    // Emptied so that the next comparison shows just the calls passed on once the device is there.
    heard.clear();
    sound.play(5, file("half.wav"), false, 1.0f);
    sound.resume(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"play 5 half.wav once 10", "resume 3"}));
}

TEST_F(SilentAudioTest, AStoppedDirectorStopsTheClock) {
    const int id = AudioEngine::play2d("sound/half.wav");
    bool done = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { done = true; });
    step(10);
    engine::Director::getInstance()->stopAnimation();  // the background
    // Frames are still asked for, but the stopped director doesn't move the clock: 10 steps before
    // and 19 + 1 after make the 30.
    step(100);
    EXPECT_FALSE(done);
    engine::Director::getInstance()->startAnimation();
    step(19);
    EXPECT_FALSE(done);
    step(1);
    EXPECT_TRUE(done);
}

TEST_F(SilentAudioTest, MissingAndBrokenFilesPlayNothingAndSaySoOnce) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(AudioEngine::play2d("sound/Nothing.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("sound/Nothing.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(AudioEngine::preload("sound/Nothing.wav"));
    EXPECT_EQ(AudioEngine::play2d("sound/broken.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("sound/broken.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
    const std::string err = testing::internal::GetCapturedStderr();
    // Six refused calls give three lines: three for Nothing.wav, preload included, two for
    // broken.wav and one for the empty name share a line each.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;  // missing, broken, empty name
    EXPECT_NE(err.find("sound/Nothing.wav"), std::string::npos) << err;
    EXPECT_NE(err.find("broken.wav"), std::string::npos) << err;

    EXPECT_TRUE(AudioEngine::preload("sound/half.wav"));
    EXPECT_TRUE(AudioEngine::preload("sound/music_1.mp3"));
    // Stopping ids that are not playing does nothing.
    AudioEngine::stop(-1);
    AudioEngine::stop(12345);
}

}  // namespace
