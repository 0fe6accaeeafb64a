/*
 * Checks where log messages end up: on stderr with a prefix and a newline, or in a LogCapture
 * while one is alive. Captures nest, with the innermost taking the message and the one before it
 * taking over again afterwards. The last test logs from four threads at once and expects no
 * message to be lost or mixed with another.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "kit/LogCapture.h"

using engine::LogLevel;
using engine::logMessage;

TEST(LogTest, StderrGetsOnePrefixedLinePerMessage) {
    testing::internal::CaptureStderr();
    logMessage(LogLevel::Error, "Image: %s: %s", "a.png", "not a PNG");
    logMessage(LogLevel::Info, "level %d: %.1f%%", 7, 12.5);
    logMessage(LogLevel::Warning, "%s", "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "brolt: Image: a.png: not a PNG\nbrolt: level 7: 12.5%\nbrolt: \n");
}

TEST(LogTest, HookTakesTheMessagesInPlaceOfStderrUntilRestored) {
    testing::internal::CaptureStderr();
    {
        testkit::LogCapture outer;
        {
            testkit::LogCapture inner;
            // The long argument makes a message of 306 characters, which must arrive uncut.
            logMessage(LogLevel::Warning, "inner %s", std::string(300, 'x').c_str());
            ASSERT_EQ(inner.messages().size(), 1u);
            EXPECT_EQ(inner.messages()[0].level, LogLevel::Warning);
            EXPECT_EQ(inner.messages()[0].text, "inner " + std::string(300, 'x'));
        }
        logMessage(LogLevel::Error, "outer");
        EXPECT_EQ(outer.text(), "brolt: outer\n");
    }
    logMessage(LogLevel::Info, "back on stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "brolt: back on stderr\n");
}

TEST(LogTest, MessagesFromManyThreadsArriveWhole) {
    testkit::LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) logMessage(LogLevel::Info, "thread %d message %d", t, i);
        });
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(log.messages().size(), 800u);
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    for (const auto& m : log.messages()) EXPECT_EQ(m.text.rfind("thread ", 0), 0u) << m.text;
}
