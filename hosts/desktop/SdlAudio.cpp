/*
 * Plays clips through SDL_mixer, whose functions are reached through one table filled on first
 * use. Opening starts SDL's audio subsystem, then fetches the table, then opens the device, and a
 * failure on the way shuts the subsystem down again. Playing first turns the clip into samples in
 * the device's format, cached by clip name, and then finds a mixer channel for the source. The
 * source-to-channel map and the per-channel source list mirror each other, so code that claims or
 * frees a channel must update both.
 */
#include "hosts/desktop/SdlAudio.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace desktop {
namespace {

// Channels double from 16 to 32 to 64 as voices overlap; past 64 a busy one is cut.
constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 64;

void CannotOpen(const char* what, const char* why) {
    engine::Log::Errorf(
        "audio: cannot open the sound device ({}: {}); playing silently. Set SDL_AUDIODRIVER=dummy to run without a "
        "sound card, or XDG_RUNTIME_DIR so PulseAudio/PipeWire can be reached",
        what, why);
}

// Clamped first because Mix_Volume takes a negative number as a query and would change nothing. A
// volume of 0.5 gives 64 of MIX_MAX_VOLUME's 128.
int MixVolume(float v) { return static_cast<int>(std::lround(engine::Clamp01(v) * MIX_MAX_VOLUME)); }

// The mixer and the codec libraries it pulls in are loaded when the sound device opens,
// after the first frame, not by the program loader before main: they are a third of
// what the loader maps.
struct MixerApi {
    // decltype takes the exact signature from the header without calling or linking the function.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
};

template <class F>
bool Bind(void* lib, F& f, const char* name) {
    // SDL_LoadFunction returns null and sets SDL_GetError when the symbol is missing.
    f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return f != nullptr;
}

// The mixer's entry points, or null (with the reason in SDL_GetError) when the library is
// missing. Loaded once and kept for the run: SDL_mixer is not made to be unloaded.
const MixerApi* Mixer() {
#ifdef __EMSCRIPTEN__
    // The page links the mixer in: there is no library to load.
    static const MixerApi linked{&::Mix_OpenAudio,  &::Mix_QuerySpec, &::Mix_AllocateChannels, &::Mix_HaltChannel,
                                 &::Mix_CloseAudio, &::Mix_GetChunk,  &::Mix_FreeChunk,        &::Mix_QuickLoad_RAW,
                                 &::Mix_Playing,    &::Mix_Volume,    &::Mix_PlayChannelTimed, &::Mix_Pause,
                                 &::Mix_Resume};
    return &linked;
#else
    // The static initialiser runs once, so a failed load is remembered as null and not tried
    // again.
    static const MixerApi* api = [] () -> const MixerApi* {
        void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!lib) return nullptr;
        static MixerApi m;
        // The chain stops at the first missing symbol, leaving its name in SDL_GetError. One gap
        // makes the whole table null, so callers never meet a half-filled one.
        const bool all = Bind(lib, m.OpenAudio, "Mix_OpenAudio") && Bind(lib, m.QuerySpec, "Mix_QuerySpec") &&
                         Bind(lib, m.AllocateChannels, "Mix_AllocateChannels") &&
                         Bind(lib, m.HaltChannel, "Mix_HaltChannel") && Bind(lib, m.CloseAudio, "Mix_CloseAudio") &&
                         Bind(lib, m.GetChunk, "Mix_GetChunk") && Bind(lib, m.FreeChunk, "Mix_FreeChunk") &&
                         Bind(lib, m.QuickLoad_RAW, "Mix_QuickLoad_RAW") && Bind(lib, m.Playing, "Mix_Playing") &&
                         Bind(lib, m.Volume, "Mix_Volume") && Bind(lib, m.PlayChannelTimed, "Mix_PlayChannelTimed") &&
                         Bind(lib, m.Pause, "Mix_Pause") && Bind(lib, m.Resume, "Mix_Resume");
        return all ? &m : nullptr;
    }();
    return api;
#endif
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    // SDL counts subsystem starts, so each failure below pays this one back with a single quit.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        CannotOpen("SDL audio", SDL_GetError());
        return nullptr;
    }
    const MixerApi* mix = Mixer();
    if (!mix) {
        CannotOpen("SDL_mixer", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // 1024 frames keep a tap's click under 25 ms away from the touch.
    if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        CannotOpen("SDL_mixer", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may settle on another rate, format or channel count than asked for; clips are
    // converted to what it reports here.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mixer()->QuerySpec(&rate, &format, &channels);
    // Must equal the size the constructor gives _sourceOn and _looping, which are indexed by
    // channel.
    Mixer()->AllocateChannels(kStartChannels);
    engine::Log::Infof("audio: {} Hz, {} channels on {}", rate, channels,
                       SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    // Plain new, because make_unique cannot reach the private constructor.
    return std::unique_ptr<SdlAudio>(new SdlAudio(rate, format, channels));
}

SdlAudio::SdlAudio(int rate, Uint16 format, int channels)
    : _rate(rate), _format(format), _deviceChannels(channels), _sourceOn(kStartChannels, 0),
      _looping(kStartChannels, false) {}

SdlAudio::~SdlAudio() {
    // Channel -1 means all of them: nothing may still be reading a chunk when it is freed.
    Mixer()->HaltChannel(-1);
    for (auto& [name, c] : _chunks) Release(c);
    Mixer()->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Release(Chunk& c) {
    // Channels still holding this chunk are halted before it goes. They stay assigned to their
    // sources but count as finished, so ChannelFor can hand them out.
    if (!c.chunk) return;
    for (int ch = 0; ch < static_cast<int>(_sourceOn.size()); ++ch)
        if (Mixer()->GetChunk(ch) == c.chunk) Mixer()->HaltChannel(ch);
    Mixer()->FreeChunk(c.chunk);  // a quick-loaded chunk frees only itself, not pcm
    c.chunk = nullptr;
}

Mix_Chunk* SdlAudio::ChunkFor(const engine::AudioClip& clip) {
    Chunk& c = _chunks[clip.name];
    // The name alone is not enough: a clip with another sample pointer, count or rate is converted
    // anew.
    if (c.chunk && c.identity == clip.samples.data() && c.samples == clip.samples.size() && c.rate == clip.rate)
        return c.chunk;
    // Halts the old sound before pcm is rewritten below, since the mixer reads straight from that
    // buffer.
    Release(c);
    if (clip.samples.empty() || clip.rate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.rate, _format, static_cast<Uint8>(_deviceChannels), _rate) < 0) {
        engine::Log::Warningf("audio: clip \"{}\" cannot be converted: {}", clip.name, SDL_GetError());
        return nullptr;
    }
    const size_t bytes = clip.samples.size() * sizeof(float);
    // SDL converts in place, so the buffer must hold the largest stage. 1000 mono floats at 22050
    // Hz are 4000 bytes going in and about 8000 coming out as 44100 Hz stereo 16-bit.
    c.pcm.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
    std::memcpy(c.pcm.data(), clip.samples.data(), bytes);
    cvt.buf = c.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        engine::Log::Warningf("audio: clip \"{}\" cannot be converted: {}", clip.name, SDL_GetError());
        return nullptr;
    }
    c.pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into pcm, so pcm must not be resized or reassigned while the chunk lives.
    c.chunk = Mixer()->QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    c.identity = clip.samples.data();
    c.samples = clip.samples.size();
    c.rate = clip.rate;
    return c.chunk;
}

int SdlAudio::ChannelFor(uint64_t source) {
    if (auto it = _channelOf.find(source); it != _channelOf.end()) return it->second;
    auto take = [&](int ch) {
        // The former owner loses its entry, or its later Stop or SetVolume would hit the new
        // sound.
        if (_sourceOn[ch]) _channelOf.erase(_sourceOn[ch]);
        _sourceOn[ch] = source;
        _channelOf[source] = ch;
        return ch;
    };
    const int n = static_cast<int>(_sourceOn.size());
    // A finished channel keeps its old source until someone takes it, hence the second test.
    for (int ch = 0; ch < n; ++ch)
        if (!_sourceOn[ch] || !Mixer()->Playing(ch)) return take(ch);
    if (n < kMaxChannels) {
        const int grown = std::min(kMaxChannels, n * 2);
        Mixer()->AllocateChannels(grown);
        _sourceOn.resize(static_cast<size_t>(grown), 0);
        _looping.resize(static_cast<size_t>(grown), false);
        // With 16 channels in use, number 16 is the first of the new ones.
        return take(n);
    }
    // Every voice busy: cut a one-shot rather than the music.
    for (int ch = 0; ch < n; ++ch)
        if (!_looping[ch]) {
            Mixer()->HaltChannel(ch);
            return take(ch);
        }
    // Every channel is looping, so channel 0 gives way.
    Mixer()->HaltChannel(0);
    return take(0);
}

void SdlAudio::Play(uint64_t source, const engine::AudioClip& clip, float volume, bool loop) {
    // Done before a channel is claimed, so an unplayable clip cuts nobody off.
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    const int ch = ChannelFor(source);
    Mixer()->HaltChannel(ch);
    // Set while the channel is silent, so the first samples already have the right volume.
    Mixer()->Volume(ch, MixVolume(volume));
    _looping[ch] = loop;
    // Loop count -1 repeats endlessly and 0 plays once; the last -1 means no time limit. Only the
    // first failure is logged.
    if (Mixer()->PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1) < 0 && !_warned) {
        _warned = true;
        engine::Log::Warningf("audio: clip \"{}\" cannot play: {}", clip.name, SDL_GetError());
    }
}

void SdlAudio::Stop(uint64_t source) {
    auto it = _channelOf.find(source);
    if (it == _channelOf.end()) return;
    Mixer()->HaltChannel(it->second);
    _sourceOn[it->second] = 0;
    _looping[it->second] = false;
    _channelOf.erase(it);
}

void SdlAudio::SetVolume(uint64_t source, float volume) {
    // A source without a channel is skipped; its next Play brings its own volume.
    if (auto it = _channelOf.find(source); it != _channelOf.end()) Mixer()->Volume(it->second, MixVolume(volume));
}

bool SdlAudio::IsPlaying(uint64_t source) const {
    auto it = _channelOf.find(source);
    return it != _channelOf.end() && Mixer()->Playing(it->second) != 0;
}

void SdlAudio::SetPaused(bool paused) {
    if (paused)
        Mixer()->Pause(-1);
    else
        Mixer()->Resume(-1);
}

}  // namespace desktop
