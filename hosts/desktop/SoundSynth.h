#pragma once
// The game's sounds, synthesised at start-up (no sound files ship with the game):
// "click", "in", "out", "win" and the "music" loop, as mono PCM clips. Pure code, no
// SDL, so the headless host registers the same clips with the null audio backend.
#include "engine/core/Audio.h"

#include "engine/core/Threads.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

namespace sound {
inline constexpr const char* kClick = "click";
inline constexpr const char* kIn = "in";
inline constexpr const char* kOut = "out";
inline constexpr const char* kWin = "win";
inline constexpr const char* kMusic = "music";
}  // namespace sound

class SoundSynth {
public:
    explicit SoundSynth(int rate = 44100) : _rate(rate > 0 ? rate : 44100) {}

    // A short soft tick (about 30 ms).
    std::shared_ptr<engine::AudioClip> Click() const;
    // A blip sliding up (in = true) or down, about 0.14 s.
    std::shared_ptr<engine::AudioClip> Blip(bool in) const;
    // A bright rising arpeggio ending on a held chord, about 0.9 s.
    std::shared_ptr<engine::AudioClip> Win() const;
    // A gentle four-chord loop of 8 s whose end runs straight into its start.
    std::shared_ptr<engine::AudioClip> Music() const;

private:
    int _rate;
};

// The five clips, named as in desktop::sound. Touches no shared state, so a host may make
// them on a worker thread while its window opens.
std::vector<std::shared_ptr<engine::AudioClip>> SynthesizeGameSounds();

// The same, made on a worker thread while the caller goes on, or (threaded false, as in a
// build without threads) made by the first get().
std::future<std::vector<std::shared_ptr<engine::AudioClip>>> SynthesizeGameSoundsSoon(
    bool threaded = engine::kThreadsAvailable);

// Adds the five clips to `audio` under the names in desktop::sound.
void RegisterGameSounds(engine::Audio& audio);

}  // namespace desktop
