// The backend of the headless mode: plays nothing, but hands out ids and
// reports each sound finished once its real playing time has passed on the
// game clock, so waiting for a sound behaves as with a sound device.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    // clock answers the game time in seconds; by default the Director's.
    explicit SilentAudioBackend(std::function<double()> clock = {});

    bool preload(const std::string& fullPath) override;
    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void pause(int id) override;
    void resume(int id) override;
    void update() override;

    // The playing time of a file as read from its headers; nullopt (logged
    // once) when it is no WAV or MP3 file this backend can measure.
    std::optional<double> durationOf(const std::string& fullPath);
    size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        int id;
        double start;
        double duration;
        bool loop;
        bool pausedByAll = false, pausedById = false;
        double pausedAt = 0;
        bool still() const { return pausedByAll || pausedById; }
    };
    double now() const;
    // Sets or clears one of the voice's two holds; time stands while either is on.
    void hold(Voice& v, bool Voice::*which, bool on);

    std::function<double()> clock_;
    std::unordered_map<std::string, std::optional<double>> durations_;
    std::vector<Voice> voices_;
};

}  // namespace engine
