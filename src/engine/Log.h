// The one way the game and its engine tell the player or maintainer that
// something went wrong: one line "brolt: TEXT" on stderr, or to a hook that
// tests install to read the messages without capturing stderr.
#pragma once

#include <functional>
#include <string>

namespace engine {

// How bad it is. Not printed: the hook sees it, so tests can tell a refusal
// from a note.
enum class LogLevel {
    Info,     // progress worth a line (waiting for an update)
    Warning,  // something is missing or damaged; the game goes on without it
    Error,    // an operation failed (a file not written, a level not built)
};

// printf-style; the text has no "brolt: " and no final newline, both added here.
void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Every message goes to hook in place of stderr (text without the prefix);
// an empty hook restores stderr. Returns the hook it replaces. Messages from
// other threads reach the hook one at a time; the hook must not log itself.
using LogHook = std::function<void(LogLevel, const std::string&)>;
LogHook setLogHook(LogHook hook);

}  // namespace engine
