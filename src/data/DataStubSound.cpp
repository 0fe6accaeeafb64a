// Effects travel as "MSG_PLAY_SOUND" to the notification layer, which plays
// them; music is one looping track remembered by id and name.
#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/audio/AudioEngine.h"

void DataStub::playSound(const std::string& name) {
    initPlaySound();
    if (!playSoundOn) return;
    // The name travels as a string of its own, so no length can overflow it.
    std::string payload = name;
    // The event carries the address of a local string, so a listener must read the name during the
    // dispatch and keep no pointer to it.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("MSG_PLAY_SOUND", &payload);
}

void DataStub::playBtn() { playSound("Button"); }

// Plays the file directly instead of through the notification layer, because the caller wants the
// audio id; -1 means that sounds are off.
int DataStub::playSoundWithId(const std::string& name) {
    initPlaySound();
    if (!playSoundOn) return -1;
    trace::note("sound:" + name);
    return engine::AudioEngine::play2d("sound/" + name + ".wav", false, 1.0f);
}

void DataStub::playMusic(const std::string& name) {
    if (name.empty()) return;
    initPlayMusic();
    if (!playMusicOn) return;
    // musicStop leaves the id in place, so this can also be the id of a track already stopped.
    if (musicAudioId != -1) {
        engine::AudioEngine::stop(musicAudioId);
        currentMusicName.clear();
    }
    // A hold belongs to the track just replaced; left set, it would make continueHeldMusic act on
    // the new one.
    musicHeld = false;
    musicAudioId = engine::AudioEngine::play2d("sound/" + name + ".mp3", true, 1.0f);
    currentMusicName = name;
    trace::note("music:" + name);
}

void DataStub::musicStop() {
    // Cleared before the early return, so that after a stop continueHeldMusic answers false and
    // gameResume starts the level's music anew.
    musicHeld = false;
    if (musicAudioId == -1) return;
    engine::AudioEngine::stop(musicAudioId);
    currentMusicName.clear();
    trace::note("music:stop");
}

void DataStub::holdMusic() {
    if (musicHeld || musicAudioId == -1 || !engine::AudioEngine::isPlaying(musicAudioId)) return;
    engine::AudioEngine::pause(musicAudioId);
    musicHeld = true;
    trace::note("music:pause");
}

bool DataStub::continueHeldMusic() {
    if (!musicHeld) return false;
    // The hold is used up whatever follows; a false answer below sends gameResume on to playMusic.
    musicHeld = false;
    initPlayMusic();
    if (!playMusicOn || !engine::AudioEngine::isPlaying(musicAudioId)) return false;
    engine::AudioEngine::resume(musicAudioId);
    trace::note("music:resume");
    return true;
}

void DataStub::preloadSounds() {
    if (soundsPreloaded) return;
    soundsPreloaded = true;
    // The names in kSoundNames bring their own extension, unlike those given to playSoundWithId.
    for (const auto& file : kSoundNames) engine::AudioEngine::preload("sound/" + file);
}
