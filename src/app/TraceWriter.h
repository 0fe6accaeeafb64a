// The per-frame trace: after every frame one JSON object on one line: the
// frame, the running screen and its overlays, the level, the pause flag, the
// hero and the camera while a play scene runs, the counters, the gems found,
// the number of actors and the events noted in the frame ("sound:...",
// "store:...", ...; see data/TraceNotes.h). Floats are written in the
// shortest form that reads back to the same 32-bit value.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

class TraceWriter {
public:
    // Creates or truncates the file and starts collecting the notes of each
    // frame; nullptr and *error (naming the file) when it cannot be written.
    static std::unique_ptr<TraceWriter> open(const std::string& path, std::string* error);
    // Closes the file and stops collecting notes.
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // The line of this frame, with the notes collected since the last one.
    void writeFrame(long frame);
    bool hadErrors() const { return failed_; }

    // The JSON object of the current state (no newline).
    static std::string frameJson(long frame, const std::vector<std::string>& events);
    static std::string formatFloat(float value);

    struct Screens {
        std::string scene;                  // "" when no scene runs
        std::vector<std::string> overlays;  // bottom to top
    };
    // The top screen layer of the scene and the overlays above it.
    static Screens screensOf(engine::Scene* scene);
    // A node's name for the trace: its TraceNamed name, else its own name,
    // else its class.
    static std::string nameOf(engine::Node* node);

private:
    TraceWriter(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}

    std::FILE* file_;
    std::string path_;
    bool failed_ = false;
};
