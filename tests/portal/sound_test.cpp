/*
 * Checks which interface sound prevails when requests overlap, and that music carries over from
 * one scene to the next. SoundWorld runs an engine on a backend whose voices last until stopped,
 * since a voice that ended by itself would leave nothing to cut or protect. The tests compare two
 * views: what a source is playing now, and the engine's list of play requests.
 */
#include "portal/Music.h"
#include "portal/SoundManager.h"

#include "engine/core/Audio.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <map>

using game::SoundManager;
using Sound = game::SoundManager::ChooseSound;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A backend whose voices keep playing until stopped or told to finish.
class HeldBackend : public engine::IAudioBackend {
public:
    explicit HeldBackend(std::map<uint64_t, std::string>* playing) : _playing(playing) {}
    // One clip name is kept per source: a second Play replaces the first, and Stop on a silent
    // source erases nothing.
    void Play(uint64_t source, const engine::AudioClip& clip, float, bool) override { (*_playing)[source] = clip.name; }
    void Stop(uint64_t source) override { _playing->erase(source); }
    void SetVolume(uint64_t, float) override {}
    bool IsPlaying(uint64_t source) const override { return _playing->count(source) > 0; }

private:
    // Borrowed from SoundWorld, so that a test can end voices by emptying the map.
    std::map<uint64_t, std::string>* _playing;
};

struct SoundWorld {
    std::map<uint64_t, std::string> playing;  // outlives the engine, whose teardown stops voices
    engine::Engine engine;
    SoundManager* sounds = nullptr;
    engine::AudioSource* source = nullptr;

    SoundWorld() {
        engine.audio().SetBackend(std::make_unique<HeldBackend>(&playing));
        for (const char* name : {"click", "in", "out", "win", "music"})
            engine.audio().AddClip(std::make_shared<engine::AudioClip>(engine::AudioClip{name, 100, {0.1f, 0.2f}}));
        auto& obj = engine.CreateObject("SoundManager");
        source = &obj.AddComponent<engine::AudioSource>();
        sounds = &obj.AddComponent<SoundManager>();
        sounds->Audio = *source;
    }
    std::string Playing() const { return source->isPlaying() ? source->clip : "-"; }
};

struct PrecedenceCase {
    const char* name;
    Sound first;
    Sound second;
    const char* nowPlaying;     // clip of the interface source after both requests ("-": none)
    size_t plays;               // play requests that reached the engine
    float lastVolume;           // effective volume of the last play request
};

class SoundPrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {};

}  // namespace

TEST_P(SoundPrecedenceTest, TheWinSoundIsNeverCutAndEveryOtherRequestStopsWhatPlays) {
    const auto c = GetParam();
    SoundWorld w;
    w.sounds->PlaySound(c.first);
    w.sounds->PlaySound(c.second);
    EXPECT_EQ(w.Playing(), c.nowPlaying);
    // Ends the test on a wrong count, so back() is not reached with an empty list.
    ASSERT_EQ(w.engine.audio().played().size(), c.plays);
    EXPECT_FLOAT_EQ(w.engine.audio().played().back().volume, c.lastVolume);
}

// The volume is that of the last request that got through: 0.5 for win, 1.0 for click, 0 for out.
// In the first row the click is refused, so the count stays 1 and the volume is still the win's.
// The value 7 names no sound: the click stops, nothing new plays, and its 1.0 stays last.
// GoogleTest needs the names taken from the rows to be unique.
INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundPrecedenceTest,
    ::testing::Values(PrecedenceCase{"ClickDuringWinIsIgnored", Sound::Win, Sound::Click, "win", 1, 0.5f},
                      PrecedenceCase{"WinCutsClick", Sound::Click, Sound::Win, "win", 2, 0.5f},
                      PrecedenceCase{"WinRestartsWin", Sound::Win, Sound::Win, "win", 2, 0.5f},
                      PrecedenceCase{"OutStopsClickSilently", Sound::Click, Sound::Out, "out", 2, 0.0f},
                      PrecedenceCase{"InDuringWinIsIgnored", Sound::Win, Sound::In, "win", 1, 0.5f},
                      PrecedenceCase{"UnknownSoundOnlyStops", Sound::Click, static_cast<Sound>(7), "-", 1, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundManagerTest, AClickAfterTheWinSoundHasEndedPlaysAtFullVolume) {
    SoundWorld w;
    w.sounds->PlaySound(Sound::Win);
    w.playing.clear();  // the clip ran out
    w.sounds->PlaySound(Sound::Click);
    EXPECT_EQ(w.Playing(), "click");
    // The 0.5 of the win sound must not stay behind for the next one.
    EXPECT_FLOAT_EQ(w.engine.audio().played().back().volume, 1.0f);
}

TEST(MusicTest, OnlyTheFirstMusicObjectSurvivesSceneLoadsAndItsMusicDoesNotRestart) {
    SoundWorld w;
    // Both scenes build a Music object of their own, so the second load brings in a duplicate that
    // has to go while the first one stays.
    auto build = [](engine::Engine& e) {
        auto& obj = e.CreateObject("Music");
        obj.AddComponent<game::Music>();
        auto& source = obj.AddComponent<engine::AudioSource>();
        source.clip = "music";
        source.loop = true;
        // A duplicate left to wake up would start the music a second time, which the count of play
        // requests below would show.
        source.playOnAwake = true;
    };
    w.engine.RegisterScene("StartScreen", build);
    w.engine.RegisterScene("Game", build);
    w.engine.LoadSceneNow("StartScreen");
    w.engine.Frame(kFrame);
    auto* first = game::Music::instance.get();
    ASSERT_NE(first, nullptr);

    w.engine.LoadSceneAsync("Game");
    w.engine.Frame(kFrame);
    w.engine.Frame(kFrame);
    EXPECT_EQ(game::Music::instance.get(), first);
    EXPECT_EQ(w.engine.FindObjectsOfType<game::Music>().size(), 1u);
    size_t musicPlays = 0;
    for (auto& p : w.engine.audio().played()) musicPlays += p.clip == "music";
    EXPECT_EQ(musicPlays, 1u);
    EXPECT_TRUE(first->gameObject().GetComponent<engine::AudioSource>()->isPlaying());
}
