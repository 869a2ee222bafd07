/*
 * Plays named clips by passing each request from a source through the shared Audio object to a
 * replaceable backend. Audio keeps a table of voices with their local volumes, from which it
 * rescales sound when the global volume changes and restarts loops when the backend is swapped. A
 * source looks its clip up by name when it plays, so clips must be added first; an unknown name
 * logs a warning and plays nothing.
 */
#include "engine/core/Audio.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Keeps track of what would be playing so isPlaying answers sensibly without sound.
class NullAudioBackend : public IAudioBackend {
public:
    void Play(uint64_t source, const AudioClip&, float, bool loop) override { _playing[source] = loop; }
    void Stop(uint64_t source) override { _playing.erase(source); }
    void SetVolume(uint64_t, float) override {}
    // The stored value is the loop flag, so a one-shot reports false straight after Play.
    bool IsPlaying(uint64_t source) const override { return _playing.count(source) && _playing.at(source); }

private:
    std::map<uint64_t, bool> _playing;  // one-shots end at once
};
}  // namespace

Audio::Audio() : _backend(std::make_unique<NullAudioBackend>()) {}
Audio::~Audio() = default;

void Audio::SetVolume(float v) {
    _volume = Clamp01(v);
    // Inside the loop v is the voice, not the parameter. Local volume 0.5 under global 0.5 reaches
    // the backend as 0.25.
    for (auto& [id, v] : _voices) _backend->SetVolume(id, v.localVolume * _volume);
}

void Audio::AddClip(std::shared_ptr<AudioClip> clip) {
    if (clip) _clips[clip->name] = std::move(clip);
}

std::shared_ptr<const AudioClip> Audio::Clip(const std::string& name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

void Audio::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    // Null falls back to the silent backend, so _backend can be used without a check.
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (it->second.loop && it->second.clip) {
            _backend->Play(it->first, *it->second.clip, it->second.localVolume * _volume, true);
            ++it;
        } else {
            it = _voices.erase(it);  // a one-shot has had its moment
        }
    }
}

void Audio::Play(uint64_t source, const AudioClip& clip, float localVolume, bool loop) {
    // The voice shares ownership of the registered clip, so replacing that name later leaves this
    // voice's samples intact for a backend swap.
    _voices[source] = Voice{Clip(clip.name), localVolume, loop};
    _played.push_back({clip.name, localVolume * _volume, loop});
    _backend->Play(source, clip, localVolume * _volume, loop);
}

void Audio::Stop(uint64_t source) {
    _voices.erase(source);
    _backend->Stop(source);
}

void Audio::SourceVolume(uint64_t source, float localVolume) {
    if (auto it = _voices.find(source); it != _voices.end()) {
        it->second.localVolume = localVolume;
        _backend->SetVolume(source, localVolume * _volume);
    }
}

bool Audio::IsPlaying(uint64_t source) const { return _backend->IsPlaying(source); }

// The id is taken on first play; until then it is zero, which the other methods read as nothing to
// stop or adjust.
uint64_t AudioSource::Id() {
    if (!_id) _id = GetEngine().audio().NewSourceId();
    return _id;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    auto c = GetEngine().audio().Clip(clip);
    if (!c) {
        Log::Warningf("audio clip \"{}\" is not loaded", clip);
        return;
    }
    // A muted source still starts, at volume zero, so unmuting can bring a running loop back.
    GetEngine().audio().Play(Id(), *c, mute ? 0 : volume, loop);
}

// Since the new voice's id is not kept, later Stop, volume and mute calls on this source do not
// reach it.
void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    auto c = GetEngine().audio().Clip(clipName);
    if (!c) {
        Log::Warningf("audio clip \"{}\" is not loaded", clipName);
        return;
    }
    // One-shots get a voice of their own so they don't cut the source's clip.
    GetEngine().audio().Play(GetEngine().audio().NewSourceId(), *c, mute ? 0 : volume * volumeScale, false);
}

void AudioSource::Stop() {
    if (_id) GetEngine().audio().Stop(_id);
}

bool AudioSource::isPlaying() const { return _id && GetEngine().audio().IsPlaying(_id); }

void AudioSource::SetVolume(float v) {
    // While muted the new volume is only stored, and SetMute(false) sends it.
    volume = Clamp01(v);
    if (_id) GetEngine().audio().SourceVolume(_id, mute ? 0 : volume);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (_id) GetEngine().audio().SourceVolume(_id, mute ? 0 : volume);
}

}  // namespace engine
