#include "hosts/desktop/SdlAudio.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace desktop {
namespace {

constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 64;

void CannotOpen(const char* what, const char* why) {
    engine::Log::Errorf(
        "audio: cannot open the sound device ({}: {}); playing silently. Set SDL_AUDIODRIVER=dummy to run without a "
        "sound card, or XDG_RUNTIME_DIR so PulseAudio/PipeWire can be reached",
        what, why);
}

int MixVolume(float v) { return static_cast<int>(std::lround(engine::Clamp01(v) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        CannotOpen("SDL audio", SDL_GetError());
        return nullptr;
    }
    // 1024 frames keep a tap's click under 25 ms away from the touch.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        CannotOpen("SDL_mixer", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kStartChannels);
    engine::Log::Infof("audio: {} Hz, {} channels on {}", rate, channels,
                       SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return std::unique_ptr<SdlAudio>(new SdlAudio(rate, format, channels));
}

SdlAudio::SdlAudio(int rate, Uint16 format, int channels)
    : _rate(rate), _format(format), _deviceChannels(channels), _sourceOn(kStartChannels, 0),
      _looping(kStartChannels, false) {}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, c] : _chunks) Release(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Release(Chunk& c) {
    if (!c.chunk) return;
    for (int ch = 0; ch < static_cast<int>(_sourceOn.size()); ++ch)
        if (Mix_GetChunk(ch) == c.chunk) Mix_HaltChannel(ch);
    Mix_FreeChunk(c.chunk);  // a quick-loaded chunk frees only itself, not pcm
    c.chunk = nullptr;
}

Mix_Chunk* SdlAudio::ChunkFor(const engine::AudioClip& clip) {
    Chunk& c = _chunks[clip.name];
    if (c.chunk && c.identity == clip.samples.data() && c.samples == clip.samples.size() && c.rate == clip.rate)
        return c.chunk;
    Release(c);
    if (clip.samples.empty() || clip.rate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.rate, _format, static_cast<Uint8>(_deviceChannels), _rate) < 0) {
        engine::Log::Warningf("audio: clip \"{}\" cannot be converted: {}", clip.name, SDL_GetError());
        return nullptr;
    }
    const size_t bytes = clip.samples.size() * sizeof(float);
    c.pcm.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
    std::memcpy(c.pcm.data(), clip.samples.data(), bytes);
    cvt.buf = c.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        engine::Log::Warningf("audio: clip \"{}\" cannot be converted: {}", clip.name, SDL_GetError());
        return nullptr;
    }
    c.pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    c.identity = clip.samples.data();
    c.samples = clip.samples.size();
    c.rate = clip.rate;
    return c.chunk;
}

int SdlAudio::ChannelFor(uint64_t source) {
    if (auto it = _channelOf.find(source); it != _channelOf.end()) return it->second;
    auto take = [&](int ch) {
        if (_sourceOn[ch]) _channelOf.erase(_sourceOn[ch]);
        _sourceOn[ch] = source;
        _channelOf[source] = ch;
        return ch;
    };
    const int n = static_cast<int>(_sourceOn.size());
    for (int ch = 0; ch < n; ++ch)
        if (!_sourceOn[ch] || !Mix_Playing(ch)) return take(ch);
    if (n < kMaxChannels) {
        const int grown = std::min(kMaxChannels, n * 2);
        Mix_AllocateChannels(grown);
        _sourceOn.resize(static_cast<size_t>(grown), 0);
        _looping.resize(static_cast<size_t>(grown), false);
        return take(n);
    }
    // Every voice busy: cut a one-shot rather than the music.
    for (int ch = 0; ch < n; ++ch)
        if (!_looping[ch]) {
            Mix_HaltChannel(ch);
            return take(ch);
        }
    Mix_HaltChannel(0);
    return take(0);
}

void SdlAudio::Play(uint64_t source, const engine::AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int ch = ChannelFor(source);
    Mix_HaltChannel(ch);
    Mix_Volume(ch, MixVolume(volume));
    _looping[ch] = loop;
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0 && !_warned) {
        _warned = true;
        engine::Log::Warningf("audio: clip \"{}\" cannot play: {}", clip.name, Mix_GetError());
    }
}

void SdlAudio::Stop(uint64_t source) {
    auto it = _channelOf.find(source);
    if (it == _channelOf.end()) return;
    Mix_HaltChannel(it->second);
    _sourceOn[it->second] = 0;
    _looping[it->second] = false;
    _channelOf.erase(it);
}

void SdlAudio::SetVolume(uint64_t source, float volume) {
    if (auto it = _channelOf.find(source); it != _channelOf.end()) Mix_Volume(it->second, MixVolume(volume));
}

bool SdlAudio::IsPlaying(uint64_t source) const {
    auto it = _channelOf.find(source);
    return it != _channelOf.end() && Mix_Playing(it->second) != 0;
}

void SdlAudio::SetPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace desktop
