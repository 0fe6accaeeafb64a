// Plays through a sound device but tells the game that a sound has ended by
// the game clock, as the headless backend does. A device reports endings in
// wall-clock time, a few frames off from one run to the next; with this the
// game hears them at the same frame in a window and headless, so a recorded
// run replays exactly.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

namespace platform {

class GameClockAudioBackend : public engine::AudioBackend {
public:
    explicit GameClockAudioBackend(std::unique_ptr<engine::AudioBackend> device);

    bool preload(const std::string& fullPath) override;
    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void update() override;
    void setVolumes(float music, float effects) override { device_->setVolumes(music, effects); }

private:
    std::unique_ptr<engine::AudioBackend> device_;
    engine::SilentAudioBackend clock_;
};

}  // namespace platform
