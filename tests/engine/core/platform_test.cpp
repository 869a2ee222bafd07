/*
 * Exercises the engine's base services: strict and lenient date text, a clock driven by hand,
 * queued input, device facts, sound state and JSON loading. Tables of literal inputs and expected
 * values are looped over where many cases share one check, and the failing case is streamed into
 * the message. Clock tests go from calendar fields to a wall point and back, so an error in either
 * direction shows up. The environment is shared by the whole process, so the code that changes TZ
 * or PATH keeps the old value and puts it back before later tests run.
 */
#include "engine/core/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Input.h"
#include "engine/core/InvariantDate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

using namespace engine;

TEST(InvariantDateTest, ReadsTheInvariantFormStrictlyOrLeniently) {
    struct Case {
        const char* text;
        bool strict;
        // An empty optional means the text must be refused; a parse that returned some default
        // date would fail the comparison.
        std::optional<DateTime> want;
    };
    // The leap-year rows cover each branch of the Gregorian rule: 2028 divides by 4, 2000 by 400,
    // 2100 by 100 but not by 400, and 2026 by none of them. Lenient reading forgives outer blanks
    // and single digits, yet still refuses a five-digit year or a three-digit hour.
    const Case cases[] = {
        {"12/31/2026 23:59:59", true, DateTime{2026, 12, 31, 23, 59, 59, 0}},
        {"  1/2/2026 3:04:05 ", false, DateTime{2026, 1, 2, 3, 4, 5, 0}},
        {"1/2/2026 3:04:05", true, std::nullopt},      // strict wants two digits
        {" 01/02/2026 03:04:05", true, std::nullopt},  // and no blanks
        {"01/02/12026 03:04:05", false, std::nullopt},
        {"01/02/2026 003:04:05", false, std::nullopt},
        {"02/29/2028 00:00:00", true, DateTime{2028, 2, 29, 0, 0, 0, 0}},
        {"02/29/2000 00:00:00", true, DateTime{2000, 2, 29, 0, 0, 0, 0}},
        {"02/29/2100 00:00:00", true, std::nullopt},
        {"02/29/2026 00:00:00", true, std::nullopt},
        {"12/32/2026 00:00:00", true, std::nullopt},
        {"04/31/2026 00:00:00", true, std::nullopt},
        {"01/01/2026 24:00:00", true, std::nullopt},
        {"01/01/2026 00:60:00", true, std::nullopt},
        {"01/01/2026 00:00:60", true, std::nullopt},
        {"", false, std::nullopt},
        {"   ", false, std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(ParseInvariant(c.text, c.strict), c.want) << '"' << c.text << '"';
    // The 890 milliseconds are dropped, not rounded: second 7 stays 07.
    EXPECT_EQ(FormatInvariant({2026, 3, 4, 5, 6, 7, 890}), "03/04/2026 05:06:07");
    const int days2026[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(DaysInMonth(2026, m), days2026[m - 1]) << "month " << m;
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    // A month outside 1 to 12 gives 0 days, so no day number can be valid in it.
    EXPECT_EQ(DaysInMonth(2026, 13), 0);
    EXPECT_FALSE(ParseInvariant("01/01/0000 00:00:00", true)) << "there is no year 0";
}

TEST(ClockTest, Iso8601AcceptsTheLastDayOfAMonthAndNothingPast31) {
    EXPECT_TRUE(Clock::ParseIso8601("2026-12-31T23:59:59"));
    EXPECT_TRUE(Clock::ParseIso8601("2026-01-31"));
    // Day 32 is refused outright, whereas a day up to 31 that its month lacks rolls into the next
    // month, as the 2041 case further down shows.
    EXPECT_FALSE(Clock::ParseIso8601("2026-01-32T00:00:00"));
    EXPECT_FALSE(Clock::ParseIso8601("2026-01-01T24:00:00"));
}

TEST(ClockTest, OffsetsAndSetWallPlaceTheVirtualClock) {
    using namespace std::chrono;
    auto utc = Clock::ParseIso8601("2026-12-23T10:00:00Z");
    ASSERT_TRUE(utc);
    // The offset is subtracted to reach UTC: 12:30 minus 2:30 is 10:00, and 07:00 minus -3:00 is
    // 10:00 too.
    EXPECT_EQ(Clock::ParseIso8601("2026-12-23T12:30:00+02:30"), *utc);
    EXPECT_EQ(Clock::ParseIso8601("2026-12-23T07:00:00-03:00"), *utc);
    EXPECT_FALSE(Clock::ParseIso8601("2026-12-23T10:00:00 02:00"));
    Clock c(true, *utc);
    // Ninety frames put 1.5 seconds on the clock before the wall time is set. The set must cancel
    // them, or the next check would read 10:00:01.500.
    for (int i = 0; i < 90; ++i) c.Advance(1.0 / 60);
    c.SetWall(*utc);
    EXPECT_EQ(c.UtcNow(), (DateTime{2026, 12, 23, 10, 0, 0, 0})) << "set after frames ran";
    // Sixty steps of 1/60 have to amount to a full second despite floating-point rounding; a total
    // a hair short, cut down to whole units, would still read second 0.
    for (int i = 0; i < 60; ++i) c.Advance(1.0 / 60);
    EXPECT_EQ(c.UtcNow().second, 1);
}

TEST(ClockTest, CalendarTimesPastWhatAWallPointHoldsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Clock::ParseIso8601("9999-12-31T00:00:00Z"), Clock::WallPoint::max());
    EXPECT_EQ(Clock::ParseIso8601("2300-01-01T00:00:00"), Clock::WallPoint::max());
    EXPECT_EQ(Clock::FromUtc({1000, 1, 1, 0, 0, 0, 0}), Clock::WallPoint::min());
    // 2200 lies inside the range, which ends in 2262, so it must come back unchanged and not be
    // clamped.
    EXPECT_EQ(Clock::ToUtc(*Clock::ParseIso8601("2200-12-31T23:59:59Z")), (DateTime{2200, 12, 31, 23, 59, 59, 0}));
}

TEST(ClockTest, AWallClockMovedPastEitherEndStopsThereInsteadOfOverflowing) {
    const auto start = *Clock::ParseIso8601("2026-12-23T10:00:00Z");
    struct Case {
        double shift;
        // Both sizes of shift are beyond the roughly 9.22e9 seconds that 64-bit nanoseconds can
        // hold, so the shift cannot even be converted before it is limited. 1e300 would not fit a
        // 64-bit count of seconds either.
        Clock::WallPoint expected;
    } cases[] = {{1e10, Clock::WallPoint::max()}, {1e300, Clock::WallPoint::max()},
                 {-1e10, Clock::WallPoint::min()}, {-1e300, Clock::WallPoint::min()}};
    for (const auto& c : cases) {
        for (bool virtualWall : {true, false}) {
            Clock clock(virtualWall, start);
            // With a frame already run, elapsed time must not be added on top of a clamped value:
            // it would overflow past max, and would miss min by a sixtieth of a second.
            clock.Advance(1.0 / 60);
            clock.ShiftWall(c.shift);
            EXPECT_EQ(clock.UtcNowPoint(), c.expected) << c.shift << (virtualWall ? " virtual" : " real");
            // Both ends still read as calendar times.
            EXPECT_EQ(clock.UtcNow().year, c.shift > 0 ? 2262 : 1677) << c.shift;
            (void)clock.LocalNow();
        }
    }
    // Moved out and back again, the clock reads where it started.
    Clock clock(true, start);
    clock.ShiftWall(1e10);
    // This works only if the clock remembers the full shift and clamps when read. Had the clamped
    // point been stored, going back 1e10 seconds, about 317 years, from 2262 would land near 1945.
    clock.ShiftWall(-1e10);
    EXPECT_EQ(clock.UtcNowPoint(), start);
}

// Dates past what a 32-bit time_t holds convert like any other, both ways.
TEST(ClockTest, UtcCalendarArithmeticHoldsPast2038AndBefore1901) {
    struct Case {
        DateTime utc;
        int64_t unix;
    };
    // The rows sit on both sides of the 32-bit limits: 2147483647 is the last second that fits,
    // 2147483648 the first that does not, and -2147483649 is one below the lowest.
    const Case cases[] = {
        {{2038, 1, 19, 3, 14, 7, 0}, 2147483647},  {{2038, 1, 19, 3, 14, 8, 0}, 2147483648},
        {{2040, 2, 29, 12, 0, 0, 0}, 2214129600},  {{2100, 3, 1, 0, 0, 0, 0}, 4107542400},
        {{1969, 12, 31, 23, 59, 59, 0}, -1},        {{1901, 12, 13, 20, 45, 51, 0}, -2147483649},
        {{2200, 12, 31, 23, 59, 59, 0}, 7289654399}, {{2000, 2, 29, 0, 0, 0, 0}, 951782400},
        {{2004, 12, 31, 23, 59, 59, 0}, 1104537599},
    };
    for (const auto& c : cases) {
        const auto p = Clock::FromUtc(c.utc);
        // The cast cuts toward zero, which is exact here because the rows carry no milliseconds.
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(p.time_since_epoch()).count(), c.unix)
            << c.utc.year << "-" << c.utc.month << "-" << c.utc.day;
        EXPECT_EQ(Clock::ToUtc(p), c.utc) << c.unix;
    }
    // Milliseconds before the epoch still count forwards within their second.
    EXPECT_EQ(Clock::ToUtc(Clock::WallPoint(std::chrono::milliseconds(-1))), (DateTime{1969, 12, 31, 23, 59, 59, 999}));
    // Days past the end of a month roll over, as they always did.
    EXPECT_EQ(Clock::ParseIso8601("2041-02-31T00:00:00Z"), Clock::FromUtc({2041, 3, 3, 0, 0, 0, 0}));
    Clock c(true, Clock::FromUtc({2099, 12, 31, 23, 59, 59, 0}));
    // 1.5 seconds from 23:59:59 carries through minute, hour, day, month and year at once, and
    // leaves 500 milliseconds.
    c.Advance(1.5);
    EXPECT_EQ(c.UtcNow(), (DateTime{2100, 1, 1, 0, 0, 0, 500}));
}

// A zone with summer time: the offset is found for any year, far past 2038 included.
class LocalZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string before setenv runs, since the pointer from getenv may
        // not survive the change.
        if (const char* tz = std::getenv("TZ")) _saved = tz;
        // A POSIX rule string needs no zone database: five hours behind UTC, with summer time from
        // the second Sunday of March to the first Sunday of November.
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        // The C library keeps the zone it last read, so tzset has to follow each change of TZ.
        tzset();
    }
    void TearDown() override {
        if (_saved) setenv("TZ", _saved->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which is different from set to an empty string; TearDown
    // then removes the variable.
    std::optional<std::string> _saved;
};

TEST_F(LocalZoneTest, LocalTimesFollowTheZoneRulesInEveryYear) {
    struct Case {
        DateTime utc, local;
    };
    // Local time is UTC minus five hours in winter and minus four in summer. 2200-03-01 04:30
    // minus five hours is 23:30 on February 28, as 2200 has no 29th, and the 250 milliseconds pass
    // through.
    const Case cases[] = {
        {{2026, 7, 1, 12, 0, 0, 0}, {2026, 7, 1, 8, 0, 0, 0}},      {{2040, 7, 1, 12, 0, 0, 0}, {2040, 7, 1, 8, 0, 0, 0}},
        {{2040, 1, 15, 12, 0, 0, 0}, {2040, 1, 15, 7, 0, 0, 0}},    {{2100, 7, 4, 12, 0, 0, 0}, {2100, 7, 4, 8, 0, 0, 0}},
        {{2150, 12, 25, 3, 0, 0, 0}, {2150, 12, 24, 22, 0, 0, 0}},  {{2200, 3, 1, 4, 30, 0, 250}, {2200, 2, 28, 23, 30, 0, 250}},
        {{1960, 7, 1, 12, 0, 0, 0}, {1960, 7, 1, 8, 0, 0, 0}},      {{2038, 1, 19, 3, 14, 8, 0}, {2038, 1, 18, 22, 14, 8, 0}},
    };
    for (const auto& c : cases) {
        const auto p = Clock::FromUtc(c.utc);
        EXPECT_EQ(Clock::ToLocal(p), c.local) << "UTC year " << c.utc.year << " month " << c.utc.month;
        // The way back is unambiguous because no row falls in the autumn hour that occurs twice.
        EXPECT_EQ(Clock::FromLocal(c.local), p) << "local year " << c.local.year << " month " << c.local.month;
    }
    // Summer time starts on the second Sunday of March, also in years looked up through an
    // equivalent one (2100 is no leap year; 2200 neither): the day before is still winter.
    struct Start {
        int year, day;
    };
    // The second Sunday can fall on the 8th to the 14th; 2150 and 2100 take the two extremes.
    for (const Start s : {Start{2100, 14}, Start{2150, 8}, Start{2200, 9}}) {
        EXPECT_EQ(Clock::ToLocal(Clock::FromUtc({s.year, 3, s.day - 1, 12, 0, 0, 0})).hour, 7) << s.year;
        EXPECT_EQ(Clock::ToLocal(Clock::FromUtc({s.year, 3, s.day, 12, 0, 0, 0})).hour, 8) << s.year;
    }
    // A local ISO time (no zone) is read in the zone, summer time included.
    EXPECT_EQ(Clock::ParseIso8601("2099-07-01T08:00:00"), Clock::FromUtc({2099, 7, 1, 12, 0, 0, 0}));
    // Summer time starts on 2045-03-12 at 02:00: 01:59 is still winter, 03:00 already summer.
    EXPECT_EQ(Clock::FromLocal({2045, 3, 12, 1, 59, 0, 0}), Clock::FromUtc({2045, 3, 12, 6, 59, 0, 0}));
    // The hour from 02:00 to 03:00 does not exist that night, so these two local times are one
    // minute apart in UTC: 06:59 and 07:00.
    EXPECT_EQ(Clock::FromLocal({2045, 3, 12, 3, 0, 0, 0}), Clock::FromUtc({2045, 3, 12, 7, 0, 0, 0}));
}

TEST(InputTest, EachPressAndReleaseQueuedBetweenFramesGetsAFrameOfItsOwn) {
    Input in;
    in.PointerDown({1, 1});
    in.PointerUp({1, 1});
    in.PointerDown({2, 2});
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i) {
        // Each BeginFrame may take only one button change from the queue. Taking all three events
        // at once would hide the click between them, and a frame reporting both changes would read
        // "downup".
        in.BeginFrame();
        frames.push_back(std::string(in.GetMouseButtonDown() ? "down" : "") + (in.GetMouseButtonUp() ? "up" : ""));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"down", "up", "down"}));
    EXPECT_EQ(in.mousePosition(), (Vec2{2, 2}));
}

TEST(InputTest, ThePointerIsFingerZeroAndAKeyIsDownForOneFrame) {
    Input in;
    in.PointerDown({10, 20});
    in.KeyDown(KeyCode::Escape);
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Escape));
    // No new event arrives before this frame, so the key press expires without a KeyUp, while the
    // held pointer remains a touch and moves from Began to Stationary.
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Escape)) << "a key press lasts one frame";
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(DeviceTest, LanguageKeepsItsLanguagePartAndOnlyWebAddressesOpen) {
    struct Case {
        const char* code;
        const char* language;
    };
    // Region and encoding are cut off and the rest is lowercased. The locale names C and POSIX,
    // and an empty code, name no language and fall back to "en".
    const Case cases[] = {{"ru_RU.UTF-8", "ru"}, {"de-AT", "de"}, {"FR", "fr"}, {"C", "en"}, {"POSIX", "en"}, {"", "en"}};
    for (auto& c : cases) {
        Device d(c.code, "1.0.0", false);
        EXPECT_EQ(d.language(), c.language) << c.code;
    }
    for (const char* good : {"http://example.org/a", "HTTPS://example.org"}) EXPECT_TRUE(Device::IsWebAddress(good)) << good;
    // The scheme has to stand at the very start, which rules out "xhttp", and a blank or line
    // break anywhere refuses the address.
    for (const char* bad : {"ftp://example.org", "xhttp://example.org", "https://exa mple.org", "https://a\nb", "file:///etc"})
        EXPECT_FALSE(Device::IsWebAddress(bad)) << bad;
}

TEST(DeviceTest, ToastsAndOpenedAddressesAreRecordedAndARefusedAddressIsNotOpened) {
    LogCapture log;
    Device d("en", "1.0.0", false);
    std::vector<std::string> opened;
    d.SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    d.ShowToast("Saved");
    EXPECT_EQ(d.toasts(), std::vector<std::string>{"Saved"});
    EXPECT_TRUE(log.Contains("toast: Saved"));
    EXPECT_TRUE(d.OpenURL("https://example.org"));
    EXPECT_FALSE(d.OpenURL("javascript:alert(1)"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
    EXPECT_EQ(d.openedUrls(), std::vector<std::string>{"https://example.org"});
}

TEST(AudioTest, WithoutASoundDeviceOnlyLoopsPlayingCountAsPlaying) {
    Audio audio;
    AudioClip clip;
    clip.name = "click";
    // The third id is handed out but never played, showing that having an id does not count as
    // playing.
    const uint64_t loop = audio.NewSourceId(), once = audio.NewSourceId(), never = audio.NewSourceId();
    audio.Play(loop, clip, 1, true);
    audio.Play(once, clip, 1, false);
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_FALSE(audio.IsPlaying(once)) << "a one-shot ends at once";
    EXPECT_FALSE(audio.IsPlaying(never));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
}

TEST(DeviceTest, AMissingAddressOpenerIsReportedByName) {
    // An empty search path: the opener program cannot be found, and nothing is started.
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    setenv("PATH", "/nonexistent-pr-bin", 1);
    LogCapture log;
    SpawnUrlOpener("https://example.org");
    setenv("PATH", saved.c_str(), 1);
    // The log is read as soon as the call returns, so the failed start must be reported before
    // then, not later from a child process.
    EXPECT_TRUE(log.Contains("cannot start xdg-open for https://example.org"));
}

TEST(ResourcesTest, BadNamesAndBrokenRecordsReadAsAbsentWithALogLine) {
    testsupport::TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(dir.path() / "Broken.json") << "{\"a\": ";
    std::ofstream(dir.path() / "Good.json") << "{\"a\": 1}";
    Resources res({dir.path()});
    LogCapture log;
    EXPECT_FALSE(res.LoadJson("Broken"));
    EXPECT_TRUE(log.Contains("is not valid JSON"));
    // A file that is merely absent would also give an empty result; the log line checked next
    // proves the name itself was refused.
    EXPECT_FALSE(res.LoadJson("../Good"));
    EXPECT_TRUE(log.Contains("resource name rejected: \"../Good\""));
    auto good = res.LoadJson("Good");
    // ASSERT ends the test here on failure, so the empty result is not dereferenced below.
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["a"], 1);
}
