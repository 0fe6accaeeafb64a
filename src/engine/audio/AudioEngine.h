// Sound effects and music by file name: play once or looping at a volume,
// stop, pause and resume one sound or everything, preload, and a callback when a sound
// ends by itself. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    using FinishCallback = std::function<void(int id, const std::string& file)>;

    // The file is found through the search paths. Answers the audio id, or -1
    // when nothing plays (missing or unplayable file). A looping sound never finishes.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();
    // One sound waits where it is until resumed by id; pauseAll and
    // resumeAll leave it waiting (a track held under a pause menu).
    static void pause(int id);
    static void resume(int id);
    // The player's music and effect levels, 0..1 (see AudioBackend::setVolumes).
    static void setVolumes(float music, float effects);
    static bool preload(const std::string& file);
    // Called once, on the main thread, when the sound ends by itself; not when stopped.
    static void setFinishCallback(int id, FinishCallback callback);
    static bool isPlaying(int id);

    // Stops everything and drops the backend; the next call starts the silent one.
    static void end();
    // Replaces the backend (stopping what the old one played). Without one the
    // engine uses a SilentAudioBackend.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();
};

}  // namespace engine
