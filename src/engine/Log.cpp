/*
 * Formats a message, then hands it under one lock to the installed hook, or to stderr when there
 * is none.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// Loader and download threads log too: one lock keeps lines whole and the hook stable.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

LogHook& currentHook() {
    static LogHook hook;
    return hook;
}

std::string formatted(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy. "abc" measures 3, is
    // written into 4 with its ending zero, and is cut back to 3.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return {};
    std::string text(size_t(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(size));
    return text;
}

}  // namespace

void logMessage(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(logMutex());
    // The hook runs with the lock held, so it must not call setLogHook either.
    if (const LogHook& hook = currentHook()) {
        hook(level, text);
        return;
    }
    std::fprintf(stderr, "brolt: %s\n", text.c_str());
}

LogHook setLogHook(LogHook hook) {
    std::lock_guard<std::mutex> lock(logMutex());
    return std::exchange(currentHook(), std::move(hook));
}

}  // namespace engine
