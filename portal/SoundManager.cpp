/*
 * Plays one interface sound at a time through a single audio source, each request replacing the
 * one before.
 */
#include "portal/SoundManager.h"

#include "engine/core/Log.h"

namespace game {

void SoundManager::PlaySound(ChooseSound SoundType) {
    auto* audio = Audio.get();
    if (!audio) {
        engine::Log::Warningf("[Sound] \"{}\" has no audio source for interface sounds", gameObject().name);
        return;
    }
    // Win is recognised by its clip name, so another kind given the same name would be protected
    // too. A new Win request passes and restarts the sound.
    if (audio->isPlaying() && audio->clip == Win && SoundType != ChooseSound::Win) return;
    audio->Stop();
    const std::string* clip = nullptr;
    float volume = 0;
    switch (SoundType) {
        case ChooseSound::Click: clip = &Click; volume = 1.0f; break;
        case ChooseSound::In: clip = &In; volume = 0.0f; break;
        case ChooseSound::Out: clip = &Out; volume = 0.0f; break;
        case ChooseSound::Win: clip = &Win; volume = 0.5f; break;
    }
    if (!clip) return;  // a value outside the enumeration only stops
    audio->clip = *clip;
    audio->volume = volume;
    audio->Play();
}

}  // namespace game
