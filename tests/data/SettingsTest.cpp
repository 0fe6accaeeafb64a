/*
 * Runs Settings::loadOrCreate on files that are missing, valid or damaged, and checks what it
 * returns, what it leaves in the folder and what it prints. A test puts raw content at path_,
 * loads it, and compares the host with that of a default Settings, so the expectations follow the
 * defaults if they change. Damage should leave one copy set aside and, where the messages are
 * counted, a single line on stderr. Capturing stderr has to start before the load and be ended
 * before the next capture begins.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "data/Preferences.h"
#include "data/Settings.h"
#include "engine/JsonReader.h"
#include "kit/TestKit.h"

namespace {

namespace fs = std::filesystem;

// Opening for output truncates, so a second write replaces the earlier content, including defaults
// the loader has stored.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// SetUp only names settings.json and does not create it, so a test that writes nothing exercises
// the missing-file path.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testkit::testDir("brolt-settings");
        path_ = (dir_ / "settings.json").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& text) { writeFile(path_, text); }
    // Files other than settings.json left in the folder: the damaged one set aside.
    int setAside() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("settings.json.damaged-", 0) == 0) ++n;
        return n;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SettingsTest, MissingFileIsCreatedWithTheDefaults) {
    const Settings s = Settings::loadOrCreate(path_);
    EXPECT_EQ(s.serverHost, Settings().serverHost);
    EXPECT_TRUE(fs::exists(path_));
    // The second load reads the file the first one created, which shows that the written defaults
    // can be read back.
    EXPECT_EQ(Settings::loadOrCreate(path_).serverHost, s.serverHost);
}

TEST_F(SettingsTest, NestingIsReadToTheReadersCapAndSetAsideBeyondIt) {
    const auto withExtra = [](int depth) {
        return "{\"serverHost\":\"deep.example\",\"extra\":" + std::string(size_t(depth), '[') +
               std::string(size_t(depth), ']') + "}";
    };
    // The outer object is itself one level, so one array fewer than the cap gives exactly the
    // deepest nesting allowed: with a cap of 64, 63 arrays plus the object.
    write(withExtra(engine::JsonReader::kMaxDepth - 1));
    EXPECT_EQ(Settings::loadOrCreate(path_).serverHost, "deep.example");
    EXPECT_EQ(setAside(), 0);
    // Far deeper than a recursive parser's stack allows, still within the size cap.
    write(withExtra(30000));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Settings::loadOrCreate(path_).serverHost, Settings().serverHost);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(setAside(), 1);
    EXPECT_NE(messages.find("nested deeper"), std::string::npos) << messages;
}

// The preferences come from the same read of the file as the settings.
TEST_F(SettingsTest, ThePreferencesAreReadWithTheSettings) {
    write(R"({"serverHost": "games.example", "preferences": {"musicVolume": 40, "keys": {"jump": ["w"]}}})");
    Preferences prefs;
    EXPECT_EQ(Settings::loadOrCreate(path_, &prefs).serverHost, "games.example");
    EXPECT_EQ(prefs.musicVolume, 40);
    // One letter in the file binds both cases, lower case first, and the list replaces the default
    // jump keys instead of adding to them.
    EXPECT_EQ(prefs.keys[size_t(Preferences::Action::Jump)],
              (std::vector<engine::KeyCode>{engine::KeyCode::LowerW, engine::KeyCode::W}));
    // A damaged file gives the defaults of both, with the one message of the settings.
    write(R"({"serverHost": 7, "preferences": {"musicVolume": 40}})");
    testing::internal::CaptureStderr();
    // prefs still holds 40 from the first load, and the damaged file says 40 as well. Only a
    // loader that actively resets the preferences gives the 100 expected below.
    Settings::loadOrCreate(path_, &prefs);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(prefs.musicVolume, 100);
    // Each message ends in one newline, so counting newlines counts messages.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
}

TEST_F(SettingsTest, HostileFilesAreSetAsideAndTheDefaultsUsed) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    // The two runs of brackets take different paths: 200000 bytes is over the size cap, while
    // 60000 is under it and gets as far as the nesting check. The folder case covers a path that
    // exists but cannot be read as a file.
    const Case cases[] = {
        {"unclosed nesting", [](const std::string& p) { writeFile(p, std::string(200000, '[')); }},
        {"unclosed nesting within the size cap", [](const std::string& p) { writeFile(p, std::string(60000, '[')); }},
        {"not an object", [](const std::string& p) { writeFile(p, "[1,2]"); }},
        {"wrong type", [](const std::string& p) { writeFile(p, "{\"serverHost\":7}"); }},
        {"swollen",  // sparse: costs no disk, and must not be read
         [](const std::string& p) {
             writeFile(p, "{\"serverHost\":\"big.example\"}");
             // 300 << 20 is 314572800 bytes. The valid JSON at the front names another host, so a
             // loader that accepted the beginning of the file would fail the host check.
             fs::resize_file(p, 300u << 20);
         }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(path_);
        testing::internal::CaptureStderr();
        const Settings s = Settings::loadOrCreate(path_);
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.serverHost, Settings().serverHost);
        // The directory listing includes folders too, so the folder case is counted like the
        // damaged files.
        EXPECT_EQ(setAside(), 1);
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        // The message has to name the file, so that a player can find what was set aside.
        EXPECT_NE(messages.find("settings.json"), std::string::npos) << messages;
        // The defaults stand in the file's place, so the next launch reads cleanly.
        EXPECT_TRUE(fs::is_regular_file(path_));
        EXPECT_LE(fs::file_size(path_), 64u * 1024);
    }
}

TEST_F(SettingsTest, EachDamagedFileIsKeptEvenWithinOneSecond) {
    // Two damaged files in a row (a crash loop, a sync tool) keep two copies.
    testing::internal::CaptureStderr();
    write("{\"serverHost\": broken");
    Settings::loadOrCreate(path_);
    // This overwrites the defaults that the first load put in place, giving the second load a
    // damaged file of its own.
    write("[1,2]");
    Settings::loadOrCreate(path_);
    // The text is not needed, but the call is: it ends the capture, and GoogleTest allows only one
    // stderr capture at a time.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(setAside(), 2);
}

}  // namespace
