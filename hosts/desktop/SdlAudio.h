#pragma once
// The engine's audio backend on SDL2_mixer: one mixer channel per audio source, the
// volume per channel (the global volume is already in it), endless loops for music.
// Clips are converted to the device format once and kept. Main thread only.
#include "engine/core/Audio.h"

#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

class SdlAudio : public engine::IAudioBackend {
public:
    // Opens the sound device; null, after one log line naming what to set, when it cannot.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(uint64_t source, const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(uint64_t source) override;
    void SetVolume(uint64_t source, float volume) override;
    bool IsPlaying(uint64_t source) const override;

    // Holds every voice while the app is in the background, and lets them go on after.
    void SetPaused(bool paused);

private:
    SdlAudio(int rate, Uint16 format, int channels);
    struct Chunk {
        const float* identity = nullptr;  // the clip's samples, to notice a replaced clip
        size_t samples = 0;
        int rate = 0;
        std::vector<Uint8> pcm;
        Mix_Chunk* chunk = nullptr;  // does not own pcm
    };
    Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
    int ChannelFor(uint64_t source);
    void Release(Chunk& c);

    int _rate;
    Uint16 _format;
    int _deviceChannels;
    std::map<std::string, Chunk> _chunks;
    std::map<uint64_t, int> _channelOf;
    std::vector<uint64_t> _sourceOn;  // by mixer channel; 0 = free
    std::vector<bool> _looping;
    bool _warned = false;
};

}  // namespace desktop
