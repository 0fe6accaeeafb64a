// Collects what the game logs while it lives, in place of stderr.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace testkit {

class LogCapture {
public:
    struct Message {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture()
        : previous_(engine::setLogHook(
              [this](engine::LogLevel level, const std::string& text) { messages_.push_back({level, text}); })) {}
    ~LogCapture() { engine::setLogHook(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Message>& messages() const { return messages_; }

    // Every message as stderr would have shown it, one "brolt: " line each.
    std::string text() const {
        std::string all;
        for (const Message& m : messages_) all += "brolt: " + m.text + "\n";
        return all;
    }

private:
    std::vector<Message> messages_;
    engine::LogHook previous_;
};

}  // namespace testkit
