// The real program started on a hostile data folder: a settings file nested
// deeper than any stack or larger than any settings, and a content update
// whose kit configuration cannot be read. Each gives one message naming the
// file, and the game starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/net/AssetsManager.h"
#include "engine/net/Manifest.h"
#include "kit/TestKit.h"

namespace {

namespace fs = std::filesystem;
using engine::Manifest;

const fs::path kBinary = testkit::programPath();
const fs::path kRes = fs::path(testkit::contentDir());

// The stream is a temporary, so it is flushed and closed when the statement ends; the program
// started next sees the whole text.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Whole lines are collected, so a line that names the part twice still counts once, and the size
// of the result is the number of messages about a file.
std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

// Each test prepares data_, calls start() to run the program as a separate process, then judges it
// by its exit code, its stderr and what it left in data_. A crash in the program therefore shows
// up as a failed expectation and does not end the test run.
class HostileStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kBinary) || !fs::exists(kRes / "project_local.manifest"))
            GTEST_SKIP() << "the program or its content is not built";
        dir_ = testkit::testDir("brolt-hostile-start");
        data_ = dir_ / "data";
        fs::create_directories(data_);
    }
    void TearDown() override {
        // A skip in SetUp returns before dir_ is set, yet TearDown still runs, so an empty path
        // has to be expected here.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // A few headless frames; the exit code, stderr in err_.
    int start() {
        // The dummy SDL drivers let the program run on a machine with no display or sound device.
        // Both output files are truncated by the redirection, so err_ holds the messages of the
        // latest start only.
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + kBinary.string() +
                                " --headless --frames 3 --res-dir " + kRes.string() + " --data-dir " + data_.string() +
                                " >" + (dir_ / "out.txt").string() + " 2>" + (dir_ / "err.txt").string();
        const int code = testkit::exitCodeOf(cmd);
        err_ = testkit::readFile(dir_ / "err.txt");
        return code;
    }
    int setAside() const {
        int n = 0;
        // rfind with position 0 can match only at the very start of the name, which makes this a
        // prefix test.
        for (const auto& e : fs::directory_iterator(data_))
            if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) ++n;
        return n;
    }

    fs::path dir_, data_;
    std::string err_;
};

TEST_F(HostileStartTest, ADeepOrHugeSettingsFileIsSetAsideWithOneMessage) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"60 KB of [", [](const fs::path& p) { writeFile(p, std::string(60000, '[')); }},
        {"preferences beside nesting 30000 deep",
         [](const fs::path& p) {
             // The brackets are balanced, so this is well-formed JSON of a little over 60000
             // bytes: depth is what makes it unreadable, not syntax or size.
             writeFile(p, "{\"preferences\": {\"musicVolume\": 10}, \"x\": " + std::string(30000, '[') +
                              std::string(30000, ']') + "}");
         }},
        {"a gigabyte",  // sparse: costs no disk
         [](const fs::path& p) {
             writeFile(p, "{\"preferences\": {\"musicVolume\": 10}}");
             // Growing the file leaves the valid JSON at its start and adds zero bytes up to 2^30.
             fs::resize_file(p, uintmax_t(1) << 30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps the copy set aside by the case before out of the
        // count below.
        fs::remove_all(data_);
        fs::create_directories(data_);
        c.make(data_ / "settings.json");
        EXPECT_EQ(start(), 0) << err_;
        EXPECT_EQ(linesWith(err_, "settings.json").size(), 1u) << err_;
        EXPECT_EQ(setAside(), 1);
        // 64 KB is 65536 bytes, so the bound tells the new file from the old one in the gigabyte
        // case; the two cases of about 60000 bytes rest on the setAside() count.
        EXPECT_LE(fs::file_size(data_ / "settings.json"), 64u * 1024) << "the defaults stand in its place";
    }
}

// An update whose files match its manifest but whose kit configuration the
// kit cannot read: this start runs on the shipped content, the set stays for
// the next update to replace.
TEST_F(HostileStartTest, AnUpdateWithAnUnreadableKitConfigurationFallsBackToTheShippedContent) {
    auto shipped = Manifest::load((kRes / "project_local.manifest").string(), nullptr);
    ASSERT_TRUE(shipped);
    const fs::path storage = data_ / "assets";
    // The first text fails on its nesting, the second is well-formed JSON that the kit still has
    // to refuse.
    for (const std::string& broken : {std::string(60000, '['), std::string("{\"placements\": [] }")}) {
        SCOPED_TRACE(broken.substr(0, 20));
        fs::remove_all(storage);
        fs::create_directories(storage / "set-1");
        writeFile(storage / "set-1" / "ads_kit.json", broken);
        Manifest m = *shipped;
        m.version = shipped->version + ".1";
        m.folder = "set-1";
        for (auto& a : m.assets)
            if (a.path == "ads_kit.json") {
                // Size and hash are taken from the broken file, which must already be written at
                // this point. With the shipped values the manifest would not match it, and the
                // test would no longer be about the kit configuration.
                a.size = int64_t(broken.size());
                a.sha256 = Manifest::sha256OfFile((storage / "set-1" / "ads_kit.json").string());
            }
        writeFile(storage / engine::AssetsManager::kInstalledManifest, m.toJson());
        // Confirms that the update counts as installed. Without this, a start that ignored the set
        // for another reason could look like the fallback under test.
        ASSERT_EQ(engine::AssetsManager::installedFolder(storage.string(), shipped->version),
                  (storage / "set-1").string());

        EXPECT_EQ(start(), 0) << err_;
        const auto lines = linesWith(err_, "ads_kit.json");
        ASSERT_EQ(lines.size(), 1u) << err_;
        EXPECT_NE(lines[0].find("shipped content"), std::string::npos) << lines[0];
        EXPECT_TRUE(fs::exists(storage / "set-1" / "ads_kit.json")) << "left for the next update";
    }
}

}  // namespace
