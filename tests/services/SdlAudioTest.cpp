// The SDL_mixer backend on SDL's dummy audio driver: real mixing without a
// sound card. Skipped where no audio device can be opened at all.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <thread>

#include "AudioFiles.h"
#include "ServicesTestSupport.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/audio/AudioDuration.h"
#include "engine/audio/AudioEngine.h"
#include "platform/SdlAudioBackend.h"

using engine::AudioEngine;
using namespace services_test;

namespace {

// Plays short generated WAV and MP3 files through the audio engine and checks when and on which
// thread their end is reported. SetUp writes the files to a scratch folder and makes it the sole
// search path, so play2d finds them by bare name. The playback tests first install the SDL backend
// with useSdl, then step the director, because finish callbacks arrive through its main loop. The
// last test leaves the engine out and compares mp3Duration with SDL_mixer directly.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 1 overwrites a value already in the environment. It has to be set before SDL opens
        // audio, since SDL picks its driver at that point.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Director::getInstance()->resetForTests();
        AudioEngine::end();
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
        writeFile(dir / "short.wav", makeWav({44100, 2, 16, 4410}));   // 0.1 s
        writeFile(dir / "medium.wav", makeWav({44100, 2, 16, 44100}));  // 1 s
        writeFile(dir / "long.wav", makeWav({44100, 2, 16, 441000}));  // 10 s
        std::vector<uint8_t> mp3;
        appendFrames(mp3, mpeg1L3(), 8);  // 0.21 s
        writeFile(dir / "music_1.mp3", mp3);
    }
    void TearDown() override {
        // The engine ends while the scratch folder still exists: dir is a member and is deleted
        // after TearDown.
        AudioEngine::end();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Hands a fresh backend to the engine. A null result from create means no device could be
    // opened, and the calling test then skips.
    bool useSdl() {
        auto backend = platform::SdlAudioBackend::create();
        if (!backend) return false;
        AudioEngine::setBackend(std::move(backend));
        return true;
    }

    ScratchDir dir;
    std::vector<std::string> savedPaths_;
};

TEST_F(SdlAudioTest, EffectsAndMusicReportTheirEndOnTheMainThread) {
    if (!useSdl()) GTEST_SKIP() << "no audio device, not even the dummy one";
    const auto main = std::this_thread::get_id();
    struct Heard {
        int id = 0;
        std::string file;
        bool onMain = false;
        int calls = 0;
    };
    for (const char* file : {"short.wav", "music_1.mp3"}) {
        SCOPED_TRACE(file);
        Heard h;
        const int id = AudioEngine::play2d(file);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        // Registered after play2d has started the sound. That is early enough, because the end is
        // delivered by a director step and none runs before pumpUntil below.
        AudioEngine::setFinishCallback(id, [&h, main](int i, const std::string& f) {
            h.id = i;
            h.file = f;
            // SDL_mixer signals a finished channel from its audio thread, so this fails if the
            // report is passed on directly instead of through the main loop.
            h.onMain = std::this_thread::get_id() == main;
            ++h.calls;
        });
        ASSERT_TRUE(pumpUntil([&] { return h.calls > 0; }, 5));
        EXPECT_EQ(h.id, id);
        EXPECT_EQ(h.file, file);
        EXPECT_TRUE(h.onMain);
        // Steps on after the first report so that a duplicate would be counted.
        pumpFor(0.1);
        EXPECT_EQ(h.calls, 1);
    }
}

TEST_F(SdlAudioTest, StoppedAndPausedSoundsDoNotReportAnEnd) {
    if (!useSdl()) GTEST_SKIP() << "no audio device, not even the dummy one";
    int calls = 0;
    const int stopped = AudioEngine::play2d("long.wav");
    // Long enough that it is still playing when the pause comes, however busy the machine.
    const int paused = AudioEngine::play2d("medium.wav");
    ASSERT_NE(stopped, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(paused, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::setFinishCallback(stopped, [&](int, const std::string&) { ++calls; });
    AudioEngine::setFinishCallback(paused, [&](int, const std::string&) { ++calls; });
    AudioEngine::pauseAll();
    AudioEngine::stop(stopped);
    pumpFor(0.4);
    EXPECT_EQ(calls, 0);
    // A paused sound still counts as playing.
    EXPECT_TRUE(AudioEngine::isPlaying(paused));
    AudioEngine::resumeAll();
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }, 5));
    // The one call belongs to the resumed one-second sound. The stopped one adds none, neither at
    // the stop nor later.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(AudioEngine::isPlaying(paused));

    // Many effects at once: channels are added as needed.
    std::vector<int> ids;
    // SDL_mixer starts with 8 channels, so 40 overlapping ten-second sounds need more than it
    // allocates by default.
    for (int i = 0; i < 40; ++i) ids.push_back(AudioEngine::play2d("long.wav"));
    for (int id : ids) EXPECT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stopAll();
    for (int id : ids) EXPECT_FALSE(AudioEngine::isPlaying(id));
}

// The track and an effect paused by id stay paused on the mixer while
// everything else is paused and resumed, and play on when resumed by id.
TEST_F(SdlAudioTest, ASoundPausedByIdStaysPausedThroughResumeAll) {
    if (!useSdl()) GTEST_SKIP() << "no audio device, not even the dummy one";
    const int music = AudioEngine::play2d("music_1.mp3", true);
    const int held = AudioEngine::play2d("long.wav");
    const int other = AudioEngine::play2d("long.wav");
    for (int id : {music, held, other}) ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    // The mixer stamps a pause with SDL's clock, and a stamp of 0 reads as
    // no pause: let the clock start first.
    pumpFor(0.05);
    AudioEngine::pause(music);
    AudioEngine::pause(held);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    AudioEngine::pauseAll();
    EXPECT_EQ(Mix_Paused(-1), 2);
    AudioEngine::resumeAll();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    AudioEngine::resume(music);
    AudioEngine::resume(held);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_Paused(-1), 0);
    for (int id : {music, held, other}) EXPECT_TRUE(AudioEngine::isPlaying(id));
}

// Our header arithmetic against SDL_mixer's own decoder. (Files with tags are
// left out: without a full scan the decoder estimates their length from the
// file size, tag bytes included.)
TEST_F(SdlAudioTest, Mp3DurationsAgreeWithTheDecoder) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        GTEST_SKIP() << "no audio device";
    Mix_Init(MIX_INIT_MP3);
    std::vector<std::vector<uint8_t>> files(3);
    appendFrames(files[0], mpeg1L3(), 40);
    appendFrames(files[1], mpeg2L3Mono(), 77);
    // The info frame announces 21 frames, matching the 21 appended next.
    appendInfoFrame(files[2], mpeg1L3(), 21, 576, 1566);
    appendFrames(files[2], mpeg1L3(), 21);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = dir / ("f" + std::to_string(i) + ".mp3");
        writeFile(path, files[i]);
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_TRUE(music) << Mix_GetError();
        std::string error;
        auto ours = engine::mp3Duration(files[i], &error);
        ASSERT_TRUE(ours) << error;
        // One millisecond is far below the length of a frame (1152 / 44100 is about 26 ms for the
        // first file), so a miscount by a single frame fails.
        EXPECT_NEAR(*ours, Mix_MusicDuration(music), 1e-3) << path;
        Mix_FreeMusic(music);
    }
    // Shut down in reverse order of the setup, after each music object has been freed.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
