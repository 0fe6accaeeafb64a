// Plays through a sound device but tells the game that a sound has ended by
// the game clock, as the headless backend does. A device reports endings in
// wall-clock time, a few frames off from one run to the next; with this the
// game hears them at the same frame in a window and headless, so a recorded
// run replays exactly.
//
// The device may come later than the first sounds (the window opens its
// device after the first frame is shown, so that the start does not wait for
// it): until then the clock alone plays, and what still plays when the device
// comes starts on it.
#pragma once

#include <memory>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace platform {

class GameClockAudioBackend : public engine::AudioBackend {
public:
    explicit GameClockAudioBackend(std::unique_ptr<engine::AudioBackend> device = nullptr);

    // Plays from now on through device (nothing happens without one): the
    // files preloaded so far are preloaded on it, and each sound the clock
    // still plays starts on it from its beginning, paused as it is.
    void attachDevice(std::unique_ptr<engine::AudioBackend> device);

    bool preload(const std::string& fullPath) override;
    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void update() override;
    void setVolumes(float music, float effects) override;

private:
    struct Playing {
        std::string path;
        bool loop = false;
        float volume = 1.0f;
        bool pausedById = false;
    };

    std::unique_ptr<engine::AudioBackend> device_;
    engine::SilentAudioBackend clock_;
    // What a device that comes later must be told.
    std::vector<std::string> preloaded_;
    std::map<int, Playing> playing_;   // by id: in the order they started
    bool allPaused_ = false;
    std::pair<float, float> volumes_{1.0f, 1.0f};
    bool volumesSet_ = false;
};

}  // namespace platform
