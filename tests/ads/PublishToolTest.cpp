// The publish tool: an update a static web server can serve as it lies, and
// the two manifests the game ships; names an update could not carry are refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/net/Manifest.h"
#include "kit/TestKit.h"

namespace {

namespace fs = std::filesystem;
using engine::Manifest;

using testkit::readFile;

// Runs the built publish program on a small content folder and reads back the manifests it writes.
// Each call goes through the shell and leaves its output in one text file, which then serves as
// the failure message. The update command fills a separate site folder, while the local command
// writes into the content folder itself, so the order of the runs matters.
class PublishToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool = fs::path(BROLT_BINARY_DIR) / "tools" / "publish" / "publish";
        if (!fs::exists(tool)) GTEST_SKIP() << "publish is not built";
        dir = testkit::testDir("brolt-publish");
        fs::create_directories(dir / "content" / "sound");
        std::ofstream(dir / "content" / "ads_kit.json") << "{}";
        std::ofstream(dir / "content" / "sound" / "Game Win.wav") << "tada";
        // A dot file that must not turn up in a manifest; the other two files are the expected
        // assets.
        std::ofstream(dir / "content" / ".content-stamp") << "";
    }
    void TearDown() override {
        // The folder is empty when SetUp skipped, and then there is nothing to remove.
        if (!dir.empty()) fs::remove_all(dir);
    }
    int run(const std::string& args) {
        // Each run overwrites out.txt with both output and errors, so it must be read before the
        // next run.
        return std::system((tool.string() + " " + args + " >" + (dir / "out.txt").string() + " 2>&1").c_str());
    }
    fs::path tool, dir;
};

TEST_F(PublishToolTest, AnUpdateLaidOutForAStaticServerAndTheShippedManifests) {
    const std::string content = (dir / "content").string(), site = (dir / "site").string();
    ASSERT_EQ(run("update " + content + " " + site + " --version 1.2"), 0) << readFile(dir / "out.txt");
    const fs::path update = dir / "site" / "brolt" / "36" / "update";
    auto manifest = Manifest::load((update / "project.manifest").string(), nullptr);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, "1.2");
    EXPECT_EQ(manifest->packageUrl, "http://{serverName}/brolt/36/update/");
    ASSERT_EQ(manifest->assets.size(), 2u) << "dot files stay out";
    const engine::ManifestAsset* win = manifest->find("sound/Game Win.wav");
    ASSERT_NE(win, nullptr);
    // The sound file holds the four letters "tada".
    EXPECT_EQ(win->size, 4);
    // The hash is taken from the published copy, so manifest and served file are checked against
    // each other.
    EXPECT_EQ(win->sha256, Manifest::sha256OfFile((update / "sound" / "Game Win.wav").string()));
    auto version = Manifest::load((update / "version.manifest").string(), nullptr);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->version, "1.2");
    // The version manifest carries the version but no asset list.
    EXPECT_TRUE(version->assets.empty());
    EXPECT_TRUE(fs::exists(dir / "site" / "brolt" / "ip"));

    ASSERT_EQ(run("local " + content + " --version 1.2"), 0) << readFile(dir / "out.txt");
    auto byName = Manifest::load((dir / "content" / "project_local.manifest").string(), nullptr);
    auto byAddress = Manifest::load((dir / "content" / "project_local_ip.manifest").string(), nullptr);
    ASSERT_TRUE(byName && byAddress);
    EXPECT_EQ(byAddress->remoteManifestUrl, "http://{serverAddress}/brolt/36/update/project.manifest");
    EXPECT_EQ(byName->assets.size(), 2u) << "the manifests do not list themselves";

    // Written only now, because this name would make the runs above fail too.
    std::ofstream(dir / "content" / "bad;name.txt") << "x";
    EXPECT_NE(run("update " + content + " " + site + " --version 1.3"), 0);
    EXPECT_NE(readFile(dir / "out.txt").find("bad;name.txt"), std::string::npos);
    EXPECT_NE(run("update " + content + " " + site + " --version one"), 0);
}

}  // namespace
