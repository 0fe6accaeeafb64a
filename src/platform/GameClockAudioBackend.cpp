#include "platform/GameClockAudioBackend.h"

namespace platform {

GameClockAudioBackend::GameClockAudioBackend(std::unique_ptr<engine::AudioBackend> device)
    : device_(std::move(device)) {
    // The device's own reports are dropped: the clock's are the ones the game hears.
    if (device_) device_->setFinishHandler({});
    clock_.setFinishHandler([this](int id) { reportFinished(id); });
}

bool GameClockAudioBackend::preload(const std::string& fullPath) {
    if (device_) device_->preload(fullPath);
    return clock_.preload(fullPath);
}

bool GameClockAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume) {
    // Whether a sound plays is the clock's answer too, so a headless run agrees.
    if (!clock_.play(id, fullPath, loop, volume)) return false;
    if (device_) device_->play(id, fullPath, loop, volume);
    return true;
}

void GameClockAudioBackend::stop(int id) {
    clock_.stop(id);
    if (device_) device_->stop(id);
}

void GameClockAudioBackend::stopAll() {
    clock_.stopAll();
    if (device_) device_->stopAll();
}

void GameClockAudioBackend::pauseAll() {
    clock_.pauseAll();
    if (device_) device_->pauseAll();
}

void GameClockAudioBackend::resumeAll() {
    clock_.resumeAll();
    if (device_) device_->resumeAll();
}

void GameClockAudioBackend::pause(int id) {
    clock_.pause(id);
    if (device_) device_->pause(id);
}

void GameClockAudioBackend::resume(int id) {
    clock_.resume(id);
    if (device_) device_->resume(id);
}

void GameClockAudioBackend::update() {
    if (device_) device_->update();
    clock_.update();
}

}  // namespace platform
