// File lookup through ordered search paths, whole-file reads, atomic writes
// and the writable folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "ServicesTestSupport.h"
#include "engine/FileUtils.h"
#include "kit/TestKit.h"

using engine::FileUtils;
using testkit::readFile;
using services_test::ScratchDir;
using services_test::writeFile;

namespace {

// File lookup, reading, writing and the choice of the writable folder are run against a small tree
// in a scratch folder. The same name, shared.txt, lies in three folders with different content, so
// the path or text that comes back tells which folder was searched first. FileUtils is one shared
// object, so its search paths and resource root are saved before each test and put back after it;
// the last test restores the writable path and environment itself.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = fu()->getSearchPaths();
        savedRoot_ = fu()->getDefaultResourceRootPath();
        for (const char* d : {"a", "b", "c", "a/res", "b/levels"}) std::filesystem::create_directories(dir / d);
        writeFile(dir / "a/only_a.txt", "A");
        writeFile(dir / "a/shared.txt", "from a");
        writeFile(dir / "b/shared.txt", "from b");
        writeFile(dir / "c/shared.txt", "from c");
        writeFile(dir / "a/res/font.ttf", "font");
        writeFile(dir / "b/levels/1.pvr.ccz", "level");
    }
    void TearDown() override {
        fu()->setSearchPaths(saved_);
        fu()->setDefaultResourceRootPath(savedRoot_);
    }
    static FileUtils* fu() { return FileUtils::getInstance(); }

    ScratchDir dir;
    std::vector<std::string> saved_;
    std::string savedRoot_;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;  // relative to the scratch folder
        std::string prepend;             // added in front afterwards, when set
        std::string append;              // added at the end afterwards, when set
        std::string file;
        std::string foundIn;             // "" = not found
    };
    // Adding a path already in the list moves it: with a, b and then b in front, the order is b, a
    // and shared.txt comes from b. The folder a/res exists, yet asking for "res" must find
    // nothing, because only files count.
    const std::vector<Case> cases = {
        {"first wins", {"a", "b", "c"}, "", "", "shared.txt", "a"},
        {"order matters", {"c", "b", "a"}, "", "", "shared.txt", "c"},
        {"later path fills in", {"b", "c", "a"}, "", "", "only_a.txt", "a"},
        {"prepend takes over", {"a", "b"}, "c", "", "shared.txt", "c"},
        {"append comes last", {"b"}, "", "a", "shared.txt", "b"},
        {"append still finds", {"b"}, "", "a", "only_a.txt", "a"},
        {"re-adding moves a path", {"a", "b"}, "b", "", "shared.txt", "b"},
        {"sub-folder names", {"a", "b"}, "", "", "levels/1.pvr.ccz", "b"},
        {"missing file", {"a", "b", "c"}, "", "", "nothing.txt", ""},
        {"empty name", {"a"}, "", "", "", ""},
        {"folders are not files", {"a"}, "", "", "res", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> full;
        for (const auto& p : c.paths) full.push_back(dir / p);
        // Replaces the whole list, so paths added by one case don't reach the next.
        fu()->setSearchPaths(full);
        if (!c.prepend.empty()) fu()->addSearchPath(dir / c.prepend, true);
        if (!c.append.empty()) fu()->addSearchPath(dir / c.append);
        // The answer is the full path under the folder that won, or an empty string when nothing
        // was found.
        const std::string expected = c.foundIn.empty() ? "" : dir / (c.foundIn + "/" + c.file);
        EXPECT_EQ(fu()->fullPathForFilename(c.file), expected);
        EXPECT_EQ(fu()->isFileExist(c.file), !c.foundIn.empty());
    }
}

TEST_F(FileUtilsTest, SearchPathsKeepATrailingSlashAndNoDuplicates) {
    fu()->setSearchPaths({dir / "a", dir / "b/"});
    fu()->addSearchPath(dir / "a/");
    // "a" and "a/" count as the same path once the slash is added, so the second one moves a to
    // the end instead of listing it twice.
    EXPECT_EQ(fu()->getSearchPaths(), (std::vector<std::string>{dir / "b/", dir / "a/"}));
}

TEST_F(FileUtilsTest, RelativeSearchPathsHangUnderTheResourceRoot) {
    fu()->setDefaultResourceRootPath(dir / "a");
    // An empty entry stands for the resource root itself, here folder a; "res" then becomes a/res,
    // the one place that holds font.ttf.
    fu()->setSearchPaths({""});
    fu()->addSearchPath("res");  // what the launch adds
    EXPECT_EQ(fu()->fullPathForFilename("font.ttf"), dir / "a/res/font.ttf");
    EXPECT_EQ(fu()->fullPathForFilename("only_a.txt"), dir / "a/only_a.txt");
    // An absolute name is answered as it is.
    EXPECT_EQ(fu()->fullPathForFilename(dir / "c/shared.txt"), dir / "c/shared.txt");
    // A missing absolute name is answered with an empty string, although shared.txt and others
    // could be found under the search paths.
    EXPECT_EQ(fu()->fullPathForFilename(dir / "c/none.txt"), "");
    // With no search path at all, the root itself is searched.
    fu()->setSearchPaths({});
    EXPECT_EQ(fu()->fullPathForFilename("shared.txt"), dir / "a/shared.txt");
}

TEST_F(FileUtilsTest, ReadsWholeFilesBytesIntact) {
    std::string bytes;
    // 31 is odd, so i * 31 % 256 runs through all 256 byte values in every 256 bytes.
    for (int i = 0; i < 200000; ++i) bytes += char(i * 31 % 256);  // NULs and high bytes, larger than one read
    writeFile(dir / "b/blob.bin", bytes);
    fu()->setSearchPaths({dir / "a", dir / "b"});
    auto data = fu()->getDataFromFile("blob.bin");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), bytes);
    EXPECT_EQ(fu()->getStringFromFile("shared.txt").value_or("?"), "from a");
    writeFile(dir / "a/empty.txt", "");
    // The "?" would show a failed read, so an empty file is proved to be read as empty and not as
    // missing.
    EXPECT_EQ(fu()->getStringFromFile("empty.txt").value_or("?"), "");
    EXPECT_FALSE(fu()->getDataFromFile("nothing.bin"));
}

TEST_F(FileUtilsTest, WritesReplaceTheTargetWholeAndLeaveNoTemporary) {
    // Neither out nor deeper exists yet, so the write has to create both folders.
    const std::string target = dir / "out/deeper/settings.json";
    ASSERT_TRUE(fu()->writeStringToFile("first version, rather long", target));
    EXPECT_EQ(readFile(target), "first version, rather long");
    // Shorter than the first version: writing over the old bytes without cutting the file would
    // leave their tail behind "ok".
    ASSERT_TRUE(fu()->writeDataToFile({'o', 'k'}, target));
    EXPECT_EQ(readFile(target), "ok");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "out/deeper")) names.push_back(e.path().filename());
    // A temporary file left beside the target would appear here as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});

    // A target that cannot be written fails cleanly and keeps what was there.
    std::filesystem::create_directories(dir / "out/taken");
    testing::internal::CaptureStderr();
    // The target is a folder, which a file can't replace; the call must answer false, name the
    // path on stderr and leave the folder in place.
    EXPECT_FALSE(fu()->writeStringToFile("x", dir / "out/taken"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(dir / "out/taken"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out/taken"));
    names.clear();
    for (const auto& e : std::filesystem::directory_iterator(dir / "out")) names.push_back(e.path().filename());
    // A directory iterator gives names in no fixed order, so they are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"deeper", "taken"}));
}

TEST_F(FileUtilsTest, TheWritableFolderFollowsXdgThenHomeUnlessSet) {
    // Copied into strings, because the pointers from getenv may not survive the setenv calls
    // below. hadXdg keeps an unset variable apart from an empty one.
    const std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;

    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("HOME", (dir / "home").c_str(), 1);
    // An empty path clears any set folder, so the environment decides again.
    fu()->setWritablePath("");
    EXPECT_EQ(fu()->getWritablePath(), dir / "xdg/brolt/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/brolt"));

    // A relative XDG_DATA_HOME is to be ignored.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // No path was set in between, so the answer has to follow the changed environment rather than
    // an earlier result.
    EXPECT_EQ(fu()->getWritablePath(), dir / "home/.local/share/brolt/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fu()->getWritablePath(), dir / "home/.local/share/brolt/");

    // --data-dir: made absolute, with a trailing slash, created on demand.
    fu()->setWritablePath(dir / "data");
    EXPECT_EQ(fu()->getWritablePath(), dir / "data/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    fu()->setWritablePath("rel");
    std::filesystem::current_path(cwd);
    // The working folder was already changed back, so "rel" must have been made absolute when it
    // was set, not when it is asked for.
    EXPECT_EQ(fu()->getWritablePath(), dir / "rel/");

    fu()->setWritablePath("");
    // Needed only if the variable was there before; otherwise it stays removed by the unsetenv
    // above.
    if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
