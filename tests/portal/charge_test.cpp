#include "PortalWorld.h"

#include "engine/store/MemoryPrefs.h"
#include "engine/store/SqlitePrefs.h"
#include "portal/StoredDateTime.h"

#include <gtest/gtest.h>

#include <limits>

using namespace gametest;
using game::Game;

namespace {

// 2026-12-23 10:00:00 local, as the scenarios start.
engine::Clock::WallPoint Start() { return engine::Clock::FromLocal({2026, 12, 23, 10, 0, 0, 0}); }

struct Stored {
    int booster = 0;             // capacity 5
    std::optional<int> energy;   // absent: none stored
    std::optional<int> seconds;
    std::optional<int> awayFor;  // seconds since the stored date-time
};

std::unique_ptr<engine::IPrefs> StoreOf(const Stored& s) {
    auto p = std::make_unique<engine::MemoryPrefs>();
    p->SetInt(Game::EnrgBoosterSaveKey, s.booster);
    if (s.energy) p->SetInt(Game::EnergySaveKey, *s.energy);
    if (s.seconds) p->SetInt(Game::SecondsSaveKey, *s.seconds);
    if (s.awayFor)
        p->SetString(Game::DateTimeSaveKey,
                     game::FormatStoredDateTime(engine::Clock::ToLocal(Start() - std::chrono::seconds(*s.awayFor))));
    return p;
}

struct ChargeCase {
    const char* name;
    Stored stored;
    int energyAfterFirstTick;
    int secondsAfterFirstTick;
    bool clockShown;
};

class ChargeStartTest : public ::testing::TestWithParam<ChargeCase> {};

}  // namespace

TEST_P(ChargeStartTest, OfflineTimeIsCreditedWhenTheScreenStarts) {
    const auto& c = GetParam();
    PortalWorld pw(StoreOf(c.stored), true, Start());
    auto& g = pw.Open();
    EXPECT_EQ(g.Energy, c.energyAfterFirstTick);
    EXPECT_EQ(g.seconds, c.secondsAfterFirstTick);
    EXPECT_EQ(pw.w.clock->gameObject().activeSelf(), c.clockShown);
    EXPECT_EQ(pw.w.energy->text, std::to_string(c.energyAfterFirstTick));
    EXPECT_EQ(pw.Prefs().GetInt(Game::SecondsSaveKey, -1), c.secondsAfterFirstTick);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChargeStartTest,
    ::testing::Values(
        ChargeCase{"FirstLaunch", {5, {}, {}, {}}, 15, 59, false},
        // 150 s: two units (4), countdown 0, and the first tick grants the fifth.
        ChargeCase{"TwoOfFiveAfter150s", {0, 2, 30, 150}, 5, 60, false},
        ChargeCase{"TenSecondsOfThirty", {0, 2, 30, 10}, 2, 19, true},
        // The five surplus seconds are not carried over.
        ChargeCase{"TenSecondsOfFive", {0, 2, 5, 10}, 3, 60, true},
        // Clock set back by 100 s (the store says 101 s ahead; two frames pass before the
        // clock starts): -1 unit, nothing credited, countdown 30 + 40, then a tick.
        ChargeCase{"ClockSetBack", {0, 2, 30, -101}, 2, 69, true},
        ChargeCase{"BoosterOneGivesTen", {1, {}, {}, {}}, 10, 59, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChargeTest, ACorruptStoredTimeCountsAsNoStoredTime) {
    for (const char* bad : {"2024;3;7;9;5", "2024;13;7;9;5;30", "2024;2;30;9;5;30", "x;3;7;9;5;30", "2024;3;7;9;5;30x",
                            ";;;;;", "2024;3;7;25;5;30"}) {
        auto prefs = StoreOf({0, 1, 30, {}});
        prefs->SetString(Game::DateTimeSaveKey, bad);
        PortalWorld pw(std::move(prefs), true, Start());
        auto& g = pw.Open();
        EXPECT_EQ(g.Energy, 1) << bad;
        EXPECT_EQ(g.seconds, 29) << bad;
    }
    // A well-formed value with extra parts reads its first six.
    auto prefs = StoreOf({0, 1, 30, {}});
    prefs->SetString(Game::DateTimeSaveKey,
                     game::FormatStoredDateTime(engine::Clock::ToLocal(Start() - std::chrono::seconds(130))) + ";7");
    PortalWorld pw(std::move(prefs), true, Start());
    EXPECT_EQ(pw.Open().Energy, 3);
}

TEST(StoredDateTimeTest, SixIntegersOfARealDateReadBackAndAnythingElseDoesNot) {
    const engine::DateTime first{2024, 3, 1, 0, 0, 0, 0};
    EXPECT_EQ(game::FormatStoredDateTime({2024, 3, 7, 9, 5, 30, 0}), "2024;3;7;9;5;30");
    EXPECT_EQ(game::ParseStoredDateTime("2024;3;1;0;0;0"), first);
    EXPECT_EQ(game::ParseStoredDateTime("2024;2;29;23;59;59"), (engine::DateTime{2024, 2, 29, 23, 59, 59, 0}));
    EXPECT_EQ(game::ParseStoredDateTime("2024;3;1;0;0;0;extra"), first);
    for (const char* bad : {"2023;2;29;0;0;0", "2024;3;0;0;0;0", "2024;0;1;0;0;0", "2024;3;1;0;60;0", "2024;3;1;0;0;-1",
                            "2024;3;1;0;0", "", "clear", "2024;3;1; 0;0;0",
                            // days past 255: a day kept in 8 bits would read 529 as the 17th
                            "2024;2;529;23;59;59", "2024;1;257;0;0;0"})
        EXPECT_EQ(game::ParseStoredDateTime(bad), std::nullopt) << bad;
}

TEST(StoredDateTimeTest, SecondsSinceATimeAtTheFarEndOfTheCalendarSaturate) {
    // The clock stopped at one end of what it holds, the stored time at the other: the span
    // is longer than a time point holds, so it reads as the longest a count of seconds holds.
    struct Case {
        double shift;
        const char* stored;
        int expected;
    } cases[] = {{1e10, "1;1;1;0;0;0", std::numeric_limits<int>::max()},
                 {-1e10, "9999;12;31;23;59;59", std::numeric_limits<int>::min()},
                 {0, "2026;12;23;9;59;0", 60}};
    for (const auto& c : cases) {
        engine::Clock clock(true, Start());
        clock.ShiftWall(c.shift);
        engine::MemoryPrefs prefs;
        prefs.SetString("When", c.stored);
        EXPECT_EQ(game::GetSecondSinceLastSession(prefs, clock, "When"), c.expected) << c.stored;
    }
}

TEST(ChargeTest, ClockTextShowsTheWholeMinutesStillNeededAndTheSeconds) {
    PortalWorld pw(StoreOf({0, 2, 38, {}}), true, Start());
    pw.Open();
    EXPECT_EQ(pw.w.clock->text, "02:37");
    EXPECT_FLOAT_EQ(pw.w.battery->fillAmount, 0.4f);
    pw.Seconds(29.5);  // ticks land on whole seconds after the first; stay between them
    EXPECT_EQ(pw.w.clock->text, "02:08");
    pw.Seconds(8);
    EXPECT_EQ(pw.w.clock->text, "02:00");
    EXPECT_EQ(pw.G().Energy, 2);
    pw.Seconds(1);
    EXPECT_EQ(pw.G().Energy, 3);
    // The new unit's countdown starts at a whole minute: one of it and one more to fill up.
    EXPECT_EQ(pw.w.clock->text, "02:00");
    EXPECT_EQ(pw.Prefs().GetInt(Game::EnergySaveKey, -1), 3);
    pw.Seconds(1);
    EXPECT_EQ(pw.w.clock->text, "01:59");
}

TEST(ChargeTest, AChargeAboveTheCapacityStaysShownFullWithAClockThatGrantsNothing) {
    PortalWorld pw(StoreOf({0, 15, 3, {}}), true, Start());
    auto& g = pw.Open();
    EXPECT_EQ(pw.w.energy->text, "15");
    EXPECT_FLOAT_EQ(pw.w.battery->fillAmount, 1.0f);
    EXPECT_TRUE(pw.w.clock->gameObject().activeSelf());
    EXPECT_EQ(pw.w.clock->text, "00:02");
    pw.Seconds(4.5);  // 1, 0, then a new minute that grants nothing
    EXPECT_EQ(g.Energy, 15);
    EXPECT_EQ(g.seconds, 59);
}

TEST(ChargeTest, ChargeOfTenWithCapacityFifteenFillsOneUnitAMinute) {
    PortalWorld pw(StoreOf({2, 10, {}, {}}), true, Start());
    auto& g = pw.Open();
    EXPECT_EQ(g.EnergyMax, 15);
    pw.Seconds(59.5);
    EXPECT_EQ(g.Energy, 10);
    EXPECT_EQ(g.seconds, 0);
    pw.Seconds(1);
    EXPECT_EQ(g.Energy, 11);
    pw.Seconds(60);  // a new minute counts 60 down to 0, then grants at the next tick
    EXPECT_EQ(g.Energy, 11);
    pw.Seconds(1);
    EXPECT_EQ(g.Energy, 12);
}

TEST(ChargeTest, TenMinutesInTheBackgroundGrantExactlyOneUnitAtTheReturn) {
    PortalWorld pw(StoreOf({0, 1, {}, {}}), true, Start());
    auto& g = pw.Open();
    pw.E().SetFocus(false);
    pw.E().SetPause(true);
    pw.E().clock().ShiftWall(600);
    pw.E().SetPause(false);
    pw.E().SetFocus(true);
    EXPECT_EQ(g.seconds, 59 - 600);
    pw.Seconds(1.2);
    EXPECT_EQ(g.Energy, 2);
    EXPECT_EQ(g.seconds, 60);
}

TEST(ChargeTest, APortalOpenedBeforeAnOverdueTickShowsNothingLeftOfTheRunningMinute) {
    PortalWorld pw(StoreOf({0, 3, {}, {}}), true, Start());
    auto& g = pw.Open();
    pw.E().SetFocus(false);
    pw.E().clock().ShiftWall(600);
    pw.E().SetFocus(true);
    ASSERT_LT(g.seconds, 0);
    g.OnClick_DownPortal_DOWN();
    EXPECT_EQ(g.Energy, 2);
    EXPECT_EQ(pw.w.clock->text, "02:00");
}

TEST(ChargeTest, EveryOpeningSpendsAUnitAndAnEmptyChargeOpensNeitherPortalButTheOffer) {
    PortalWorld pw(StoreOf({0, {}, {}, {}}), true, Start());
    auto& g = pw.Open();
    EXPECT_EQ(g.Energy, 5);
    EXPECT_FALSE(pw.w.clock->gameObject().activeSelf());
    pw.Seconds(20.5);
    g.OnClick_UpPortal_DOWN();  // leaving the full charge restarts the countdown
    EXPECT_EQ(g.Energy, 4);
    EXPECT_EQ(g.seconds, 60);
    EXPECT_EQ(pw.Prefs().GetInt(Game::EnergySaveKey, -1), 4);
    EXPECT_EQ(pw.w.clock->text, "01:00");
    EXPECT_TRUE(pw.w.clock->gameObject().activeSelf());
    g.OnClick_UpPortal_UP();
    pw.Seconds(1.5);
    for (int i = 0; i < 4; ++i) pw.OpenDown(0.2);
    EXPECT_EQ(g.Energy, 0);

    g.OnClick_DownPortal_DOWN();
    EXPECT_FALSE(g.rutineIsActive);
    EXPECT_TRUE(pw.w.adsWindow2->activeSelf());
    g.OnClick_CloseADSWindow();
    EXPECT_FALSE(pw.w.adsWindow2->activeSelf());
    g.OnClick_UpPortal_DOWN();
    EXPECT_FALSE(g.rutineIsActive);
    EXPECT_TRUE(pw.w.adsWindow2->activeSelf());

    // The charge offer's reward restores the capacity and leaves the random finger locked.
    g.OnClick_YesShowADS();
    EXPECT_FALSE(pw.w.adsWindow2->activeSelf());
    pw.ads->rewarded->Earn();
    EXPECT_EQ(g.Energy, 5);
    EXPECT_EQ(pw.Prefs().GetInt(Game::EnergySaveKey, -1), 5);
    EXPECT_EQ(pw.w.energy->text, "5");
    EXPECT_FALSE(pw.w.clock->gameObject().activeSelf());
    EXPECT_EQ(pw.Prefs().GetInt(Game::FingerButtonKey + std::to_string(kFingers - 1), 0), 0);
}

TEST(ChargeTest, ChargeCountdownAndTimeSurviveARestart) {
    testsupport::TempDir dir;
    {
        PortalWorld pw(std::make_unique<engine::SqlitePrefs>(dir.path()), true, Start());
        pw.Prefs().SetInt(Game::EnrgBoosterSaveKey, 0);
        auto& g = pw.Open();
        pw.OpenUp();
        pw.OpenUp();
        EXPECT_EQ(g.Energy, 3);
        pw.Seconds(10);
    }  // closed about 14 s after the start
    PortalWorld pw(std::make_unique<engine::SqlitePrefs>(dir.path()), true, Start() + std::chrono::seconds(100));
    auto& g = pw.Open();
    EXPECT_EQ(g.Energy, 4);
}
