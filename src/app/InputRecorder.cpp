/*
 * Turns live key and touch events into lines of text and appends them to a file. open writes a
 * header, the record methods format events through InputScript, and writeLine passes the text to
 * the stdio buffer, which flush empties. The first write error sets failed_, which silences later
 * writes and messages while the game goes on.
 */
#include "app/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

std::unique_ptr<InputRecorder> InputRecorder::open(const std::string& path, int screenWidth, int screenHeight,
                                                   std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": cannot be written: " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<InputRecorder> r(new InputRecorder(f, path));
    r->writeLine("# brolt input, recorded on a " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
                 " screen: replay it with --screen " + std::to_string(screenWidth) + "x" +
                 std::to_string(screenHeight));
    // The header goes out at once, so even a run that ends before its first event leaves it in the
    // file.
    r->flush();
    return r;
}

InputRecorder::~InputRecorder() {
    flush();
    // fclose can still fail on its own, for instance when the disk is full. An error already
    // reported is not reported twice.
    if (std::fclose(file_) != 0 && !failed_) {
        engine::logMessage(engine::LogLevel::Error, "%s: the recording could not be completed: %s", path_.c_str(),
                           std::strerror(errno));
        failed_ = true;
    }
}

void InputRecorder::writeLine(const std::string& line) {
    if (failed_) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) {
        engine::logMessage(engine::LogLevel::Error, "%s: the recording could not be written: %s", path_.c_str(),
                           std::strerror(errno));
        failed_ = true;
    }
    dirty_ = true;
}

void InputRecorder::record(const InputEvent& event) { writeLine(InputScript::formatLine(event)); }

void InputRecorder::recordKey(long frame, engine::KeyCode key, bool down) {
    InputEvent e;
    e.frame = frame;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = key;
    if (InputScript::isScriptKey(key)) {
        record(e);
        return;
    }
    // The leading '#' makes the parser skip the line, so replay still works. A key without a name
    // at frame 12 gives "# 12 key down ?" plus the note.
    const std::string name = engine::keyCodeName(key);
    writeLine("# " + std::to_string(frame) + " key " + (down ? "down " : "up ") + (name.empty() ? "?" : name) +
              " (a key the input format has no name for)");
}

void InputRecorder::recordTouch(long frame, InputEvent::Kind phase, int touchId, engine::Vec2f world) {
    InputEvent e;
    e.frame = frame;
    e.kind = phase;
    e.touchId = touchId;
    // Stored relative to the visible origin, which dispatch adds again on replay.
    e.at = InputScript::fromWorld(world);
    record(e);
}

void InputRecorder::flush() {
    // Frames without input cost no system call, since dirty_ is set by writeLine alone.
    if (!dirty_ || failed_) return;
    dirty_ = false;
    if (std::fflush(file_) != 0) {
        engine::logMessage(engine::LogLevel::Error, "%s: the recording could not be written: %s", path_.c_str(),
                           std::strerror(errno));
        failed_ = true;
    }
}
