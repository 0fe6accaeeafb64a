/*
 * Plays sounds on two backends at once: a clock that decides what plays and when it finishes, and
 * an optional device that makes it heard. Each call goes to the clock and, if there is one, to the
 * device. The sounds, pauses and volumes noted along the way let attachDevice bring a device that
 * arrives later to the same state.
 */
#include "platform/GameClockAudioBackend.h"

#include <algorithm>

namespace platform {

GameClockAudioBackend::GameClockAudioBackend(std::unique_ptr<engine::AudioBackend> device) {
    clock_.setFinishHandler([this](int id) {
        // Erased before the report, so a listener that starts a new sound under the same id
        // doesn't lose its entry.
        playing_.erase(id);
        reportFinished(id);
    });
    attachDevice(std::move(device));
}

void GameClockAudioBackend::attachDevice(std::unique_ptr<engine::AudioBackend> device) {
    if (!device) return;
    device_ = std::move(device);
    // The device's own reports are dropped: the clock's are the ones the game hears.
    device_->setFinishHandler({});
    // Volumes go first so no sound starts at the wrong level, and the overall pause goes last,
    // once the sounds it applies to have been started. Until setVolumes is called the device keeps
    // its own volumes.
    if (volumesSet_) device_->setVolumes(volumes_.first, volumes_.second);
    for (const std::string& path : preloaded_) device_->preload(path);
    for (const auto& [id, sound] : playing_) {
        device_->play(id, sound.path, sound.loop, sound.volume);
        if (sound.pausedById) device_->pause(id);
    }
    if (allPaused_) device_->pauseAll();
}

bool GameClockAudioBackend::preload(const std::string& fullPath) {
    // Without a device the path is remembered once, for attachDevice to pass on.
    if (device_) device_->preload(fullPath);
    else if (std::find(preloaded_.begin(), preloaded_.end(), fullPath) == preloaded_.end()) preloaded_.push_back(fullPath);
    return clock_.preload(fullPath);
}

bool GameClockAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume) {
    // Whether a sound plays is the clock's answer too, so a headless run agrees.
    if (!clock_.play(id, fullPath, loop, volume)) return false;
    playing_[id] = Playing{fullPath, loop, volume, false};
    if (device_) device_->play(id, fullPath, loop, volume);
    return true;
}

void GameClockAudioBackend::stop(int id) {
    clock_.stop(id);
    playing_.erase(id);
    if (device_) device_->stop(id);
}

void GameClockAudioBackend::stopAll() {
    clock_.stopAll();
    playing_.clear();
    if (device_) device_->stopAll();
}

void GameClockAudioBackend::pauseAll() {
    clock_.pauseAll();
    allPaused_ = true;
    if (device_) device_->pauseAll();
}

void GameClockAudioBackend::resumeAll() {
    clock_.resumeAll();
    allPaused_ = false;
    if (device_) device_->resumeAll();
}

void GameClockAudioBackend::pause(int id) {
    clock_.pause(id);
    // Kept apart from allPaused_, so a sound paused by itself can be restored as such on a new
    // device.
    if (auto it = playing_.find(id); it != playing_.end()) it->second.pausedById = true;
    if (device_) device_->pause(id);
}

void GameClockAudioBackend::resume(int id) {
    clock_.resume(id);
    if (auto it = playing_.find(id); it != playing_.end()) it->second.pausedById = false;
    if (device_) device_->resume(id);
}

void GameClockAudioBackend::update() {
    if (device_) device_->update();
    clock_.update();
}

void GameClockAudioBackend::setVolumes(float music, float effects) {
    volumes_ = {music, effects};
    volumesSet_ = true;
    if (device_) device_->setVolumes(music, effects);
}

}  // namespace platform
