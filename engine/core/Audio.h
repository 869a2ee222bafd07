#pragma once
// Audio: named clips, sources on objects and the global volume. The backend is null
// unless a host installs one (the window host plays through SDL_mixer).
#include "engine/core/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// PCM clip: mono float samples at `rate` Hz.
struct AudioClip {
    std::string name;
    int rate = 44100;
    std::vector<float> samples;
    double Duration() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Starts `clip` on a voice for `source`; volume already includes the global volume.
    virtual void Play(uint64_t source, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(uint64_t source) = 0;
    virtual void SetVolume(uint64_t source, float volume) = 0;
    virtual bool IsPlaying(uint64_t source) const = 0;
};

class Audio {
public:
    Audio();
    ~Audio();

    float volume() const { return _volume; }
    // The global volume (0..1), applied to every source at once.
    void SetVolume(float v);

    void AddClip(std::shared_ptr<AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip(const std::string& name) const;

    // Swaps the backend; looping sounds that are playing carry on through the new one.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    IAudioBackend& backend() { return *_backend; }

    // Record of every play request (clip name, effective volume), kept for tests.
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };
    const std::vector<Played>& played() const { return _played; }

    // Used by AudioSource.
    uint64_t NewSourceId() { return ++_nextSource; }
    void Play(uint64_t source, const AudioClip& clip, float localVolume, bool loop);
    void Stop(uint64_t source);
    void SourceVolume(uint64_t source, float localVolume);
    bool IsPlaying(uint64_t source) const;

private:
    float _volume = 1;
    std::map<std::string, std::shared_ptr<AudioClip>> _clips;
    std::unique_ptr<IAudioBackend> _backend;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float localVolume;
        bool loop;
    };
    std::map<uint64_t, Voice> _voices;
    std::vector<Played> _played;
    uint64_t _nextSource = 0;
};

// A sound emitter on an object.
class AudioSource : public Component {
public:
    std::string clip;  // clip name
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Play();
    void PlayOneShot(const std::string& clipName, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;
    void SetVolume(float v);
    void SetMute(bool m);

private:
    uint64_t Id();
    uint64_t _id = 0;
};

}  // namespace engine
