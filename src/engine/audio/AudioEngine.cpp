/*
 * Keeps a table of playing sounds by id and forwards requests to a replaceable backend, all
 * through one shared State. A play resolves the path, takes an id, hands both to the backend and
 * records the sound. A scheduler timer then drives the backend's update, whose finish reports
 * return through onFinished, which drops the record and runs the callback. An id without a record
 * counts as over, so late reports and repeated stops do nothing.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

namespace {

constexpr const char* kTickKey = "AudioEngine.tick";

struct Playing {
    std::string file;
    AudioEngine::FinishCallback callback;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    std::unordered_map<int, Playing> playing;
    std::unordered_set<std::string> reportedMissing;
    int nextId = 1;
};

// Never destroyed: a device backend must not be torn down by static
// destruction after the platform has shut its library down.
State& state() {
    static State* s = new State;
    return *s;
}

// The record leaves the table before the callback runs, so the callback sees isPlaying(id) as
// false and may start or stop sounds without disturbing a live iterator.
void onFinished(int id) {
    auto& s = state();
    auto it = s.playing.find(id);
    if (it == s.playing.end()) return;  // stopped before the report arrived
    Playing done = std::move(it->second);
    s.playing.erase(it);
    if (done.callback) done.callback(id, done.file);
}

// Records are cleared without running their finish callbacks. Passing null leaves no backend until
// backend() creates the silent one.
void installBackend(std::unique_ptr<AudioBackend> backend) {
    auto& s = state();
    if (s.backend) s.backend->stopAll();
    s.playing.clear();
    s.backend = std::move(backend);
    if (s.backend) s.backend->setFinishHandler(onFinished);
}

AudioBackend& backend() {
    auto& s = state();
    if (!s.backend) installBackend(std::make_unique<SilentAudioBackend>());
    return *s.backend;
}

// The backend hears every fixed step; checked on every play because a reset
// of the scheduler drops the timer.
void ensureTicking() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler || scheduler->isScheduled(kTickKey, &state())) return;
    // The state's address and the key together identify the timer, so end() has to unschedule with
    // the same pair.
    scheduler->schedule(
        [](float) {
            if (state().backend) state().backend->update();
        },
        &state(), 0.0f, false, kTickKey);
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    auto& s = state();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) {
        // insert answers false for a name already in the set, so a missing sound is warned about
        // once until end() clears the set, which preload shares.
        if (s.reportedMissing.insert(file).second)
            logMessage(LogLevel::Warning, "AudioEngine: sound '%s' is not in the search paths", file.c_str());
        return INVALID_AUDIO_ID;
    }
    // Ids run from 1 to INT_MAX and then begin at 1 again, so none equals INVALID_AUDIO_ID and the
    // increment cannot overflow. A refused sound still uses up its id.
    const int id = s.nextId;
    s.nextId = s.nextId == INT_MAX ? 1 : s.nextId + 1;
    if (!backend().play(id, fullPath, loop, std::clamp(volume, 0.0f, 1.0f))) return INVALID_AUDIO_ID;
    // Keeps the name the caller passed, not the resolved path; the finish callback receives that
    // name.
    s.playing[id] = Playing{file, {}};
    ensureTicking();
    return id;
}

void AudioEngine::stop(int id) {
    auto& s = state();
    auto it = s.playing.find(id);
    if (it == s.playing.end()) return;
    // Erased before the backend is told, so a finish report during the stop would find no record
    // and run no callback.
    s.playing.erase(it);
    backend().stop(id);
}

void AudioEngine::stopAll() {
    auto& s = state();
    s.playing.clear();
    // Tests the pointer instead of calling backend(), which would create a silent backend just to
    // stop nothing.
    if (s.backend) s.backend->stopAll();
}

void AudioEngine::pauseAll() {
    if (state().backend) state().backend->pauseAll();
}

void AudioEngine::setVolumes(float music, float effects) {
    if (state().backend) state().backend->setVolumes(music, effects);
}

void AudioEngine::resumeAll() {
    if (state().backend) state().backend->resumeAll();
}

void AudioEngine::pause(int id) {
    if (state().playing.count(id)) backend().pause(id);
}

void AudioEngine::resume(int id) {
    if (state().playing.count(id)) backend().resume(id);
}

bool AudioEngine::preload(const std::string& file) {
    auto& s = state();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) {
        if (s.reportedMissing.insert(file).second)
            logMessage(LogLevel::Warning, "AudioEngine: sound '%s' is not in the search paths", file.c_str());
        return false;
    }
    return backend().preload(fullPath);
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    auto& s = state();
    auto it = s.playing.find(id);
    if (it != s.playing.end()) it->second.callback = std::move(callback);
}

bool AudioEngine::isPlaying(int id) { return state().playing.count(id) != 0; }

void AudioEngine::end() {
    auto& s = state();
    installBackend(nullptr);
    s.reportedMissing.clear();
    if (Scheduler* scheduler = Director::getInstance()->getScheduler()) scheduler->unschedule(kTickKey, &s);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) { installBackend(std::move(backend)); }

AudioBackend* AudioEngine::getBackend() { return &backend(); }

}  // namespace engine
