// The desktop's URL opener: store and web addresses only, handed to the
// opener as a single argument with no shell in between.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/TestKit.h"
#include "platform/DesktopUrlOpener.h"

namespace {

using platform::DesktopUrlOpener;

// Checks which addresses the desktop opener accepts and how an accepted one reaches the external
// program. The second test puts a small script in the opener's place, which records its arguments
// in a file for the test to compare.
TEST(DesktopUrlOpenerTest, OnlyMarketAndWebAddressesAreOpenable) {
    for (const char* url : {"market://details?id=org.example.app", "http://example.org/a?b=c&d=e",
                            "HTTPS://example.org/", "https://example.org/$(touch${IFS}x)"})
        EXPECT_TRUE(DesktopUrlOpener::isOpenable(url)) << url;
    // A space or a newline rules out even a web address, and "market:" fails without its slashes.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xcalc", "--help", "market:",
                            "https://example.org/ two", "https://example.org/\nsecond", "", "ftp://example.org/"})
        EXPECT_FALSE(DesktopUrlOpener::isOpenable(url)) << url;
}

TEST(DesktopUrlOpenerTest, TheAddressReachesTheOpenerAsOneArgument) {
    const auto dir = testkit::testDir("brolt-opener");
    const auto opener = dir / "opener";
    const auto seen = dir / "seen";
    // The script writes to a .tmp file and then renames it, so the loop below never finds a
    // half-written record.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > " << seen.string() << ".tmp && mv "
                          << seen.string() << ".tmp " << seen.string() << "\n";
    ::chmod(opener.c_str(), 0755);

    // ${IFS} stands in for a space, which isOpenable would refuse.
    const std::string url = "https://example.org/$(touch${IFS}" + (dir / "pwned").string() + ");x=`id`&y=||true";
    ASSERT_TRUE(DesktopUrlOpener::open(url, opener.string()));
    // The script may still be running when open returns, so wait up to 500 times 10 ms, about 5
    // seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testkit::readFile(seen), "1|" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned")) << "no shell saw the address";

    EXPECT_FALSE(DesktopUrlOpener::open("file:///etc/passwd", opener.string()));
    EXPECT_FALSE(DesktopUrlOpener::open("https://example.org/", (dir / "no-such-opener").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
