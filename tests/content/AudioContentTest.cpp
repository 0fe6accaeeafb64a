// Sounds, music and the font, as the game names them.
#include <string>

#include "ContentTestKit.h"
#include "data/Constants.h"
#include "engine/FileUtils.h"
#include "engine/audio/AudioDuration.h"
#include "engine/media/Label.h"

using namespace engine;
using contenttest::ContentTest;

namespace {

// 16-bit mono PCM at 44.1 kHz, as the effects are made.
::testing::AssertionResult isMonoPcm16(const std::vector<uint8_t>& f) {
    // Little-endian, low byte first: the bytes 0x44 0xAC give 0xAC44, which is 44100. Neither
    // reader checks bounds, so both rely on the size test below.
    auto u16 = [&](size_t at) { return unsigned(f[at]) | unsigned(f[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The length is tested first because the reads after it reach up to offset 35.
    if (f.size() < 44 || std::string(f.begin(), f.begin() + 4) != "RIFF" || std::string(f.begin() + 8, f.begin() + 12) != "WAVE")
        return ::testing::AssertionFailure() << "not a RIFF/WAVE file";
    // Format tag, channel count, sample rate and bits per sample lie at these offsets when the
    // "fmt " chunk directly follows the RIFF header. A file with another chunk before it would be
    // read wrongly here.
    if (u16(20) != 1 || u16(22) != 1 || u32(24) != 44100 || u16(34) != 16)
        return ::testing::AssertionFailure() << "format " << u16(20) << ", " << u16(22) << " channels, " << u32(24) << " Hz, "
                                             << u16(34) << " bits";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(ContentTest, EveryEffectIsAShortWav) {
    for (const std::string& name : kSoundNames) {
        // Nothing is appended, so the names in the list carry their own extension, unlike the
        // theme names used for the music.
        const std::string file = "sound/" + name;
        auto bytes = FileUtils::getInstance()->getDataFromFile(file);
        ASSERT_TRUE(bytes) << file;
        EXPECT_TRUE(isMonoPcm16(*bytes)) << file;
        std::string error;
        auto seconds = wavDuration(*bytes, &error);
        ASSERT_TRUE(seconds) << file << ": " << error;
        EXPECT_GT(*seconds, 0.04) << file;
        EXPECT_LT(*seconds, 3.0) << file;
    }
    // The boss's death is a long fall, about two seconds: the level waits for it.
    auto boss = FileUtils::getInstance()->getDataFromFile("sound/Boss Death.wav");
    ASSERT_TRUE(boss);
    // Accepts 1.5 to 2.5 seconds.
    EXPECT_NEAR(*wavDuration(*boss, nullptr), 2.0, 0.5);
}

TEST_F(ContentTest, EveryThemeHasItsOwnTrackOfFortyToNinetySeconds) {
    std::vector<std::vector<uint8_t>> tracks;
    for (const std::string& theme : kMapDecorationNames) {
        const std::string file = "sound/music_" + theme + ".mp3";
        auto bytes = FileUtils::getInstance()->getDataFromFile(file);
        ASSERT_TRUE(bytes) << file;
        std::string error;
        auto seconds = mp3Duration(*bytes, &error);
        ASSERT_TRUE(seconds) << file << ": " << error;
        EXPECT_GE(*seconds, 40.0) << file;
        EXPECT_LE(*seconds, 90.0) << file;
        // Compares whole files byte for byte with every earlier track, so the same music encoded
        // differently would not count as a repeat.
        for (const auto& other : tracks) EXPECT_NE(other, *bytes) << file << " repeats another track";
        tracks.push_back(*bytes);
    }
}

TEST_F(ContentTest, TheFontRendersText) {
    const std::string font = "res/fonts/Walibi0615.ttf";
    // Checked first so that a missing font file is told apart from a font that fails to load or
    // render.
    ASSERT_TRUE(FileUtils::getInstance()->isFileExist(font));
    RefPtr<Label> label = Label::createWithTTF("Level 12", font, 36);
    ASSERT_TRUE(label);
    EXPECT_GT(label->getContentSize().width, 60);
    EXPECT_GT(label->getContentSize().height, 20);
}
