// The sound device through SDL2_mixer: WAV effects as chunks on mixer
// channels, ".mp3" files as the one music stream. The mixer reports the end
// of a sound on its own thread; that report is passed to the main thread,
// which settles which id ended.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class SdlAudioBackend : public engine::AudioBackend {
public:
    // Opens the audio device; nullptr (and one line on stderr) when there is none.
    static std::unique_ptr<SdlAudioBackend> create();
    ~SdlAudioBackend() override;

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

    // Finds the ids whose channel or music has fallen silent and reports them.
    void sweep();

private:
    SdlAudioBackend() = default;
    bool open();
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    int freeChannel();
    void finishChannel(int channel);

    std::unordered_map<std::string, Mix_Chunk*> chunks_;   // nullptr: failed to load
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::vector<int> channelIds_;                          // id on each channel, 0 for none
    std::unordered_map<int, int> channelOfId_;
    float musicLevel_ = 1.0f, effectLevel_ = 1.0f;   // the player's levels
    float trackVolume_ = 1.0f;                        // what the game asked of the track
    std::vector<float> channelVolumes_;               // what the game asked of each channel
    int musicId_ = 0;
    bool opened_ = false;
    bool allPaused_ = false;
    std::unordered_set<int> heldIds_;   // paused by id: resumeAll leaves them paused
};

}  // namespace platform
