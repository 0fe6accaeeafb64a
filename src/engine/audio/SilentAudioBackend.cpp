/*
 * Imitates a sound device by timing alone: a play adds a voice with a start time and a duration,
 * and update reports the voices whose time has passed. Durations are read through durationOf and
 * cached by path. Resuming moves a voice's start forward by the time it stood still, so update
 * needs only the difference between now and the start.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/audio/AudioDuration.h"

namespace engine {

SilentAudioBackend::SilentAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

double SilentAudioBackend::now() const {
    return clock_ ? clock_() : Director::getInstance()->getGameTime();
}

std::optional<double> SilentAudioBackend::durationOf(const std::string& fullPath) {
    auto it = durations_.find(fullPath);
    if (it != durations_.end()) return it->second;
    std::optional<double> seconds;
    std::string error = "cannot read the file";
    if (auto data = FileUtils::getInstance()->getDataFromFile(fullPath)) seconds = audioDuration(*data, &error);
    if (!seconds)
        logMessage(LogLevel::Error, "SilentAudioBackend: cannot play '%s': %s", fullPath.c_str(), error.c_str());
    // A failure is cached as an empty optional as well, so an unplayable file is neither read nor
    // logged again.
    durations_.emplace(fullPath, seconds);
    return seconds;
}

bool SilentAudioBackend::preload(const std::string& fullPath) { return durationOf(fullPath).has_value(); }

bool SilentAudioBackend::play(int id, const std::string& fullPath, bool loop, float) {
    const auto seconds = durationOf(fullPath);
    if (!seconds) return false;
    voices_.push_back(Voice{id, now(), *seconds, loop});
    return true;
}

void SilentAudioBackend::stop(int id) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
                  voices_.end());
}

void SilentAudioBackend::stopAll() { voices_.clear(); }

// Only a change between running and still touches the times, so a voice under both holds moves on
// when the second is lifted. Started at 10, paused at 12 and resumed at 15, it gets start 13 and
// has played 2 seconds, as at the pause.
void SilentAudioBackend::hold(Voice& v, bool Voice::*which, bool on) {
    if (v.*which == on) return;
    const bool wasStill = v.still();
    v.*which = on;
    if (!wasStill && v.still()) v.pausedAt = now();
    if (wasStill && !v.still()) v.start += now() - v.pausedAt;   // paused time does not count
}

void SilentAudioBackend::pauseAll() {
    for (auto& v : voices_) hold(v, &Voice::pausedByAll, true);
}

void SilentAudioBackend::resumeAll() {
    for (auto& v : voices_) hold(v, &Voice::pausedByAll, false);
}

void SilentAudioBackend::pause(int id) {
    for (auto& v : voices_)
        if (v.id == id) hold(v, &Voice::pausedById, true);
}

void SilentAudioBackend::resume(int id) {
    for (auto& v : voices_)
        if (v.id == id) hold(v, &Voice::pausedById, false);
}

void SilentAudioBackend::update() {
    const double t = now();
    std::vector<int> finished;
    // The predicate also collects the ids; remove_if applies it exactly once to each voice, so a
    // voice is reported once.
    auto done = [&](const Voice& v) {
        if (v.loop || v.still() || !timeReached(t - v.start, v.duration)) return false;
        finished.push_back(v.id);
        return true;
    };
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), done), voices_.end());
    // Reported after the list is settled: a callback may start the next sound.
    for (int id : finished) reportFinished(id);
}

}  // namespace engine
