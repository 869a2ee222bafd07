#include "hosts/desktop/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace desktop {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

std::shared_ptr<engine::AudioClip> NewClip(const char* name, int rate, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->rate = rate;
    clip->samples.assign(static_cast<size_t>(std::lround(seconds * rate)), 0.0f);
    return clip;
}

// Scales the clip so its loudest sample is `peak`.
void Normalize(engine::AudioClip& c, float peak) {
    float m = 0;
    for (float s : c.samples) m = std::max(m, std::abs(s));
    if (m <= 0) return;
    for (float& s : c.samples) s *= peak / m;
}

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds a plucked tone starting at `start` seconds; samples past the end wrap around when
// `wrap` is set (that is what makes the music loop seamless). A rotating phasor and a
// per-sample decay factor stand in for sin() and exp(): the music is a third of a million
// samples and is made at start-up.
void AddTone(engine::AudioClip& c, double start, double hz, double length, double gain, double decay,
             double brightness, bool wrap) {
    const int rate = c.rate;
    const auto n = static_cast<long>(c.samples.size());
    const long first = std::lround(start * rate);
    const long count = std::lround(length * rate);
    const double attack = 0.006 * rate, release = 0.01 * rate;
    const double step = kTau * hz / rate;
    const double rc = std::cos(step), rs = std::sin(step);
    const double fall = std::exp(-decay / rate);
    double co = 1, si = 0, env = gain;
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        const double shape = std::min(1.0, i / attack) * std::min(1.0, static_cast<double>(count - i) / release);
        // sin(2x) = 2 sin x cos x; sin(3x) = 3 sin x - 4 sin^3 x
        const double v = si + brightness * 0.5 * (2 * si * co) + brightness * 0.25 * (3 * si - 4 * si * si * si);
        c.samples[static_cast<size_t>(at)] += static_cast<float>(env * shape * v);
        const double nc = co * rc - si * rs;
        si = si * rc + co * rs;
        co = nc;
        env *= fall;
        if ((i & 1023) == 1023) {  // keep the phasor on the unit circle
            const double len = std::sqrt(co * co + si * si);
            co /= len;
            si /= len;
        }
    }
}

}  // namespace

std::shared_ptr<engine::AudioClip> SoundSynth::Click() const {
    auto c = NewClip(sound::kClick, _rate, 0.03);
    uint32_t seed = 0x2545F491u;  // fixed noise: the same tick on every run
    for (size_t i = 0; i < c->samples.size(); ++i) {
        const double t = static_cast<double>(i) / _rate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / (1u << 24)) * 2 - 1;
        const double env = std::exp(-t * 260) * std::min(1.0, i / (0.0008 * _rate));
        c->samples[i] = static_cast<float>(env * (0.7 * std::sin(kTau * 2200 * t) + 0.3 * noise));
    }
    Normalize(*c, 0.6f);
    return c;
}

std::shared_ptr<engine::AudioClip> SoundSynth::Blip(bool in) const {
    auto c = NewClip(in ? sound::kIn : sound::kOut, _rate, 0.14);
    const double f0 = in ? 420 : 980, f1 = in ? 980 : 420;
    const double len = 0.14;
    double phase = 0;
    for (size_t i = 0; i < c->samples.size(); ++i) {
        const double t = static_cast<double>(i) / _rate;
        const double k = t / len;
        const double hz = f0 * std::pow(f1 / f0, k);  // an even glide to the ear
        phase += kTau * hz / _rate;
        const double env = std::min(1.0, t / 0.008) * std::pow(1 - k, 1.5);
        c->samples[i] = static_cast<float>(env * (std::sin(phase) + 0.2 * std::sin(2 * phase)));
    }
    Normalize(*c, 0.55f);
    return c;
}

std::shared_ptr<engine::AudioClip> SoundSynth::Win() const {
    auto c = NewClip(sound::kWin, _rate, 0.95);
    // C major, C5 E5 G5 C6 then the chord held.
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) AddTone(*c, i * 0.085, NoteHz(notes[i]), 0.5, 0.6, 6, 0.8, false);
    for (int n : {3, 7, 10, 15}) AddTone(*c, 0.34, NoteHz(n), 0.6, 0.35, 4.5, 0.6, false);
    AddTone(*c, 0.34, NoteHz(27), 0.45, 0.12, 7, 0.2, false);  // a sparkle an octave up
    Normalize(*c, 0.7f);
    return c;
}

std::shared_ptr<engine::AudioClip> SoundSynth::Music() const {
    constexpr double kBeat = 0.5;  // 120 bpm, four beats a chord, four chords
    auto c = NewClip(sound::kMusic, _rate, 16 * kBeat);
    // C, A minor, F, G: root-position triads around middle C (semitones from A4).
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * kBeat;
        for (int n : chords[bar]) AddTone(*c, t0, NoteHz(n), 4.4 * kBeat, 0.16, 0.9, 0.1, true);  // soft pad
        AddTone(*c, t0, NoteHz(chords[bar][0] - 12), 4.2 * kBeat, 0.2, 1.1, 0.05, true);        // bass
        static constexpr int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int s = 0; s < 8; ++s)
            AddTone(*c, t0 + s * kBeat / 2, NoteHz(chords[bar][pattern[s]] + 12), 0.7, 0.1, 5, 0.4, true);
    }
    Normalize(*c, 0.35f);
    return c;
}

std::vector<std::shared_ptr<engine::AudioClip>> SynthesizeGameSounds() {
    SoundSynth synth;
    return {synth.Click(), synth.Blip(true), synth.Blip(false), synth.Win(), synth.Music()};
}

std::future<std::vector<std::shared_ptr<engine::AudioClip>>> SynthesizeGameSoundsSoon(bool threaded) {
    return std::async(threaded ? std::launch::async : std::launch::deferred, SynthesizeGameSounds);
}

void RegisterGameSounds(engine::Audio& audio) {
    for (auto& clip : SynthesizeGameSounds()) audio.AddClip(std::move(clip));
}

}  // namespace desktop
