// What the audio engine needs of a sound device. The engine hands out the ids
// and keeps the callbacks; a backend plays, stops and reports an id finished.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class AudioBackend {
public:
    using FinishHandler = std::function<void(int id)>;

    virtual ~AudioBackend() = default;

    // fullPath names an existing file. Answers false (and logs why) when the
    // file cannot be played.
    virtual bool preload(const std::string& fullPath) = 0;
    virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    // Stopping reports nothing.
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // One sound, from where it is: paused by id, it stays paused through
    // pauseAll and resumeAll until resumed by id (and then plays once
    // nothing else holds it).
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    // Once every fixed step of the game clock, on the main thread.
    virtual void update() {}
    // The player's levels, 0..1, over every track (music) and every effect,
    // from now on and for what already plays. Only a device hears them: the
    // game plays and times its sounds the same at any level.
    virtual void setVolumes(float music, float effects) {
        (void)music;
        (void)effects;
    }

    // The handler is called on the main thread, never from inside play().
    void setFinishHandler(FinishHandler handler) { onFinish_ = std::move(handler); }

protected:
    void reportFinished(int id) {
        if (onFinish_) onFinish_(id);
    }

private:
    FinishHandler onFinish_;
};

}  // namespace engine
