// Writes a run's input as an input script (see InputScript.h), line by line
// as it happens, so a replay of the file gives the same run, and a run that
// breaks off still leaves what was recorded up to then.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/InputScript.h"

class InputRecorder {
public:
    // Creates or truncates the file; nullptr and *error (naming the file) when it cannot.
    // The header comment names the screen size: a replay must use the same one.
    static std::unique_ptr<InputRecorder> open(const std::string& path, int screenWidth, int screenHeight,
                                               std::string* error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void record(const InputEvent& event);
    // A key the format has no name for (Enter, Backspace) is kept as a comment.
    void recordKey(long frame, engine::KeyCode key, bool down);
    // A touch at a world (design) point.
    void recordTouch(long frame, InputEvent::Kind phase, int touchId, engine::Vec2f world);
    // Makes what was written so far safe on disk (once a frame).
    void flush();
    bool hadErrors() const { return failed_; }

private:
    InputRecorder(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    void writeLine(const std::string& line);

    std::FILE* file_;
    std::string path_;
    bool failed_ = false;
    bool dirty_ = false;
};
