/*
 * Plays sounds through SDL_mixer: .mp3 files on its single music stream, other files as chunks on
 * mixer channels, both cached by path until the backend is destroyed. Each playing sound is known
 * by the caller's id, kept in musicId_ or in the pair channelIds_ and channelOfId_, which must
 * change together; 0 means none. When a sound ends, the mixer's callback only posts a sweep to the
 * main thread, and sweep, also run by update, finds the ended ids and reports them.
 */
#include "platform/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace platform {

namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// The live backend, read on the main thread only.
SdlAudioBackend* g_live = nullptr;

// Mixer thread: only passes the news on; the main thread looks at the channels.
void postSweep() {
    // g_live is read when the function runs, not when it is posted, because the backend may be
    // gone by then.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([] {
        if (g_live) g_live->sweep();
    });
}
void SDLCALL onChannelFinished(int) { postSweep(); }
void SDLCALL onMusicFinished() { postSweep(); }

// Looks at the last four characters only, in any case, so THEME.MP3 goes to the music stream as
// well.
bool isMp3(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".mp3";
}

// Rounds to the nearest of SDL_mixer's steps from 0 to 128: 0.35 gives 44.8, plus 0.5 is 45.3, so
// 45.
int mixVolume(float volume) { return std::clamp(int(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME); }

// SDL's audio, once a process. It is never shut down: that waits for the
// thread watching for devices to come and go (up to 0.1 s), and the end of
// the process takes it down without waiting.
bool startSdlAudio() {
    return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend);
    if (!backend->open()) return nullptr;
    return backend;
}

bool SdlAudioBackend::open() {
    // The mixer's channels and callbacks belong to the whole process, so a second backend would
    // take them from the first.
    if (g_live) {
        engine::logMessage(engine::LogLevel::Warning, "SdlAudioBackend: the audio device is already open");
        return false;
    }
    if (!startSdlAudio()) {
        engine::logMessage(engine::LogLevel::Warning, "SdlAudioBackend: no audio (%s); sounds are silent",
                           SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::logMessage(engine::LogLevel::Error,
                           "SdlAudioBackend: cannot open the audio device (%s); sounds are silent", Mix_GetError());
        Mix_Quit();
        return false;
    }
    opened_ = true;
    // Sized by what SDL_mixer really allocated, so that each channel has its entry, 0 for free.
    channelIds_.assign(size_t(Mix_AllocateChannels(kInitialChannels)), 0);
    g_live = this;
    Mix_ChannelFinished(onChannelFinished);
    Mix_HookMusicFinished(onMusicFinished);
    return true;
}

SdlAudioBackend::~SdlAudioBackend() {
    // A backend whose open failed must not close the device, which may belong to another, live
    // one.
    if (!opened_) return;
    // The callbacks go first, so that halting posts no more sweeps. Chunks and music are freed
    // only once nothing plays them and while the mixer is still open.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [path, music] : musics_) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    // Sweeps still queued on the main thread find null here and do nothing.
    g_live = nullptr;
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        engine::logMessage(engine::LogLevel::Error, "SdlAudioBackend: cannot load '%s': %s", path.c_str(),
                           Mix_GetError());
    // A failed load is kept as null too, so a bad file is read and logged once, and later calls
    // fail straight away. musicFor does the same.
    chunks_.emplace(path, chunk);
    return chunk;
}

Mix_Music* SdlAudioBackend::musicFor(const std::string& path) {
    auto it = musics_.find(path);
    if (it != musics_.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music)
        engine::logMessage(engine::LogLevel::Error, "SdlAudioBackend: cannot load '%s': %s", path.c_str(),
                           Mix_GetError());
    musics_.emplace(path, music);
    return music;
}

bool SdlAudioBackend::preload(const std::string& fullPath) {
    return isMp3(fullPath) ? musicFor(fullPath) != nullptr : chunkFor(fullPath) != nullptr;
}

// Gives a channel that is not playing, or a negative number when there is none. The channels
// double from 32 through 64 and 128 up to 256, and growing keeps the ids already in the table.
int SdlAudioBackend::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && int(channelIds_.size()) < kMaxChannels) {
        const int before = int(channelIds_.size());
        channelIds_.resize(size_t(Mix_AllocateChannels(std::min(before * 2, kMaxChannels))), 0);
        channel = Mix_GroupAvailable(-1);
    }
    return channel;
}

void SdlAudioBackend::finishChannel(int channel) {
    const int id = channelIds_[size_t(channel)];
    if (id == 0) return;
    // All traces of the id go before the report, so a listener that starts a sound in answer finds
    // the channel free.
    channelIds_[size_t(channel)] = 0;
    heldIds_.erase(id);
    channelOfId_.erase(id);
    reportFinished(id);
}

bool SdlAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume) {
    if (isMp3(fullPath)) {
        Mix_Music* music = musicFor(fullPath);
        // A track that cannot be loaded leaves the current one playing.
        if (!music) return false;
        // The track it replaces has ended, as far as its caller can tell.
        const int replaced = musicId_;
        musicId_ = 0;
        heldIds_.erase(replaced);
        trackVolume_ = volume;
        Mix_VolumeMusic(mixVolume(volume * musicLevel_));
        if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
            engine::logMessage(engine::LogLevel::Error, "SdlAudioBackend: cannot play '%s': %s", fullPath.c_str(),
                               Mix_GetError());
            if (replaced) reportFinished(replaced);
            return false;
        }
        musicId_ = id;
        // Reported once musicId_ holds the new id, so a listener that calls back finds the new
        // track in place.
        if (replaced) reportFinished(replaced);
        return true;
    }
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return false;
    const int channel = freeChannel();
    if (channel < 0) {
        engine::logMessage(engine::LogLevel::Warning, "SdlAudioBackend: no free channel for '%s'", fullPath.c_str());
        return false;
    }
    // A free channel may still carry the id of a sound whose end is not swept yet.
    finishChannel(channel);
    if (channelVolumes_.size() <= size_t(channel)) channelVolumes_.resize(size_t(channel) + 1, 1.0f);
    // Kept without the effects level, so that setVolumes can work out the mixer volume again when
    // the level changes.
    channelVolumes_[size_t(channel)] = volume;
    Mix_Volume(channel, mixVolume(volume * effectLevel_));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        engine::logMessage(engine::LogLevel::Error, "SdlAudioBackend: cannot play '%s': %s", fullPath.c_str(),
                           Mix_GetError());
        return false;
    }
    channelIds_[size_t(channel)] = id;
    channelOfId_[id] = channel;
    return true;
}

void SdlAudioBackend::stop(int id) {
    heldIds_.erase(id);
    if (id == musicId_) {
        musicId_ = 0;
        Mix_HaltMusic();
        return;
    }
    auto it = channelOfId_.find(id);
    if (it == channelOfId_.end()) return;
    const int channel = it->second;
    channelOfId_.erase(it);
    // With the id gone, the sweep that the halt sets off finds nothing to report: a stopped sound
    // does not count as finished. stopAll works the same way.
    channelIds_[size_t(channel)] = 0;
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::stopAll() {
    musicId_ = 0;
    heldIds_.clear();
    channelOfId_.clear();
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

void SdlAudioBackend::pauseAll() {
    allPaused_ = true;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeAll() {
    allPaused_ = false;
    // Sounds paused by their own id stay paused; only resume(id) lifts that.
    for (size_t c = 0; c < channelIds_.size(); ++c)
        if (!heldIds_.count(channelIds_[c])) Mix_Resume(int(c));
    if (!heldIds_.count(musicId_)) Mix_ResumeMusic();
}

void SdlAudioBackend::pause(int id) {
    auto channel = channelOfId_.find(id);
    if (id != musicId_ && channel == channelOfId_.end()) return;
    // Remembered apart from the mixer's own pause, so that resumeAll can tell this sound from
    // those paused by pauseAll.
    heldIds_.insert(id);
    if (id == musicId_)
        Mix_PauseMusic();
    else
        Mix_Pause(channel->second);
}

void SdlAudioBackend::resume(int id) {
    // While everything is paused only the hold is lifted; the sound itself starts again with
    // resumeAll, which no longer finds it held.
    if (!heldIds_.erase(id) || allPaused_) return;
    if (id == musicId_) {
        Mix_ResumeMusic();
    } else if (auto channel = channelOfId_.find(id); channel != channelOfId_.end()) {
        Mix_Resume(channel->second);
    }
}

void SdlAudioBackend::update() { sweep(); }

void SdlAudioBackend::sweep() {
    std::vector<int> ended;
    for (size_t c = 0; c < channelIds_.size(); ++c) {
        // SDL_mixer counts a paused channel as playing, so a pause is not taken for an end. The
        // same holds for the music below.
        if (channelIds_[c] != 0 && !Mix_Playing(int(c))) ended.push_back(int(c));
    }
    const bool musicEnded = musicId_ != 0 && !Mix_PlayingMusic();
    for (int c : ended) finishChannel(c);
    if (musicEnded) {
        const int id = musicId_;
        musicId_ = 0;
        heldIds_.erase(id);
        reportFinished(id);
    }
}

void SdlAudioBackend::setVolumes(float music, float effects) {
    // The level multiplies each sound's own volume: a track at 0.8 with the music level at 0.5
    // plays at 0.4, which is 51 of 128.
    musicLevel_ = std::clamp(music, 0.0f, 1.0f);
    effectLevel_ = std::clamp(effects, 0.0f, 1.0f);
    Mix_VolumeMusic(mixVolume(trackVolume_ * musicLevel_));
    for (size_t c = 0; c < channelVolumes_.size(); ++c) Mix_Volume(int(c), mixVolume(channelVolumes_[c] * effectLevel_));
}

}  // namespace platform
