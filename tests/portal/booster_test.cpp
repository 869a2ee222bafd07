/*
 * Runs the booster screen, ChooseManager, on a small scene of three checks, three locks, an offer
 * window and a countdown, and checks what it shows and what it stores. BoosterWorld puts that
 * scene on a PortalWorld without a quest manager, whose wall clock begins at a fixed time. Tests
 * call Open(), act through the manager it returns, then read the widgets or the store. Longer
 * waits are made by shifting the wall clock, not by running frames. The cases at the end check the
 * clock text alone and need no engine.
 */
#include "PortalWorld.h"

#include "engine/store/SqlitePrefs.h"

#include <gtest/gtest.h>

using namespace gametest;
using game::ChooseManager;

namespace {

// Every world begins at this same moment, so a shift of 3600 in a later world means one hour after
// the earlier world began.
engine::Clock::WallPoint Start() { return engine::Clock::FromLocal({2026, 12, 23, 10, 0, 0, 0}); }

// Index i is the same booster in both lists: 0 the weak one, 1 the average, 2 the maximum. The
// pointers are to objects of the latest load.
struct BoosterWidgets {
    std::vector<engine::GameObject*> checks, locks;
    engine::GameObject* offer = nullptr;
    engine::Text* clock = nullptr;
};

struct BoosterWorld {
    PortalWorld pw;
    BoosterWidgets b;

    // The scene builder captures this, so the world must stay where it was constructed.
    explicit BoosterWorld(std::unique_ptr<engine::IPrefs> prefs = nullptr) : pw(std::move(prefs), false, Start()) {
        pw.E().RegisterScene("Booster", [this](engine::Engine& e) {
            b = BoosterWidgets{};
            auto& root = e.CreateObject("ChooseScreen");
            auto& m = root.AddComponent<ChooseManager>();
            for (int i = 0; i < 3; ++i) {
                b.checks.push_back(&e.CreateObject("Check", &root));
                b.locks.push_back(&e.CreateObject("Lock", &root));
                m.Chekers.push_back(*b.checks.back());
                m.Locks.push_back(*b.locks.back());
            }
            b.offer = &e.CreateObject("ADSWindow", &root);
            b.offer->SetActive(false);
            m.ADSWindow = *b.offer;
            b.clock = &e.CreateObject("Timer", &root).AddComponent<engine::Text>();
            m.timer = *b.clock;
        });
    }
    // The manager is gone once another scene is loaded, so the returned reference must not be used
    // after that.
    ChooseManager& Open() {
        pw.E().LoadSceneNow("Booster");
        pw.Frames(2);
        return *pw.E().FindObjectOfType<ChooseManager>();
    }
    std::vector<bool> Checks() const {
        std::vector<bool> out;
        for (auto* c : b.checks) out.push_back(c->activeSelf());
        return out;
    }
    std::vector<bool> Locks() const {
        std::vector<bool> out;
        for (auto* c : b.locks) out.push_back(c->activeSelf());
        return out;
    }
};

}  // namespace

TEST(BoosterTest, FreshInstallChoosesTheWeakBoosterLocksTheOthersAndCountsDownADay) {
    BoosterWorld w;
    auto& m = w.Open();
    EXPECT_EQ(w.Checks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(w.Locks(), (std::vector<bool>{false, true, true}));
    // A day is 86400 s, and the first second has already been taken off after the two frames of
    // Open(), which leaves 86399.
    EXPECT_EQ(w.b.clock->text, "23:59:59");
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(w.pw.Prefs().GetInt(ChooseManager::EnrgBoosterSaveKey, -1), 0);

    m.OnClick_ChooseEnergyBooster(2);  // locked maximum: nothing at all
    EXPECT_FALSE(w.b.offer->activeSelf());
    EXPECT_EQ(w.Checks(), (std::vector<bool>{true, false, false}));

    m.OnClick_ChooseEnergyBooster(1);  // locked average: the offer
    EXPECT_TRUE(w.b.offer->activeSelf());
    m.OnClick_CloseADSWindow();
    EXPECT_FALSE(w.b.offer->activeSelf());
    EXPECT_TRUE(w.pw.ads->rewarded->placements.empty());
    m.OnClick_ChooseEnergyBooster(1);
    m.OnClick_YesShowADS();
    EXPECT_FALSE(w.b.offer->activeSelf());
    EXPECT_EQ(w.pw.ads->rewarded->placements, std::vector<std::string>{"Energy Booster"});
    // Agreeing to the video changes nothing yet; the choice moves only when the reward arrives
    // through Earn().
    EXPECT_EQ(w.Checks(), (std::vector<bool>{true, false, false}));
    w.pw.ads->rewarded->Earn();
    EXPECT_EQ(w.Checks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(w.Locks(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(w.pw.Prefs().GetInt(ChooseManager::EnrgBoosterSaveKey, -1), 1);
}

TEST(BoosterTest, TheCountdownRunsWhileTheScreenIsClosedAndUnlocksTheMaximumBooster) {
    testsupport::TempDir dir;
    {
        BoosterWorld w(std::make_unique<engine::SqlitePrefs>(dir.path()));
        w.Open();
        // Written while the screen is open, so that closing it has something to overwrite: reading
        // 86399 afterwards proves the screen stored its own countdown.
        w.pw.Prefs().SetInt(ChooseManager::SecondsSaveKey, 10 * 3600);
        w.pw.E().LoadSceneNow("Game");  // closes the booster screen: it stores its countdown
        EXPECT_EQ(w.pw.Prefs().GetInt(ChooseManager::SecondsSaveKey, -1), 86399);
        // Set again now that the screen is closed and can no longer replace it. The block then
        // ends, which destroys this world and its store before the next one opens the same folder.
        w.pw.Prefs().SetInt(ChooseManager::SecondsSaveKey, 10 * 3600);
    }
    {
        // An hour later, with ten hours left.
        BoosterWorld w(std::make_unique<engine::SqlitePrefs>(dir.path()));
        // Shifted before Open(), so the absence is counted as the screen starts: 36000 - 3600
        // leaves 32400, and the first tick makes it 32399, shown as 08:59:59.
        w.pw.E().clock().ShiftWall(3600);
        w.Open();
        EXPECT_EQ(w.b.clock->text, "08:59:59");
    }
    BoosterWorld w(std::make_unique<engine::SqlitePrefs>(dir.path()));
    // A day after the second run, when at most ten hours were left, so the countdown is over
    // before the screen opens.
    w.pw.E().clock().ShiftWall(25 * 3600);
    w.Open();
    EXPECT_EQ(w.Checks(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(w.b.clock->gameObject().activeSelf());
    // The unlock has a key of its own, ending in the booster's index, apart from the key that
    // holds the choice.
    EXPECT_EQ(w.pw.Prefs().GetInt(ChooseManager::EnrgBoosterSaveKey + "2", 0), 1);
    EXPECT_EQ(w.pw.Prefs().GetInt(ChooseManager::EnrgBoosterSaveKey, -1), 2);
}

TEST(BoosterTest, TimeInTheBackgroundCountsDownOnTheReturn) {
    BoosterWorld w;
    auto& m = w.Open();
    ASSERT_EQ(m.secondsForOpen, 86399);
    // Leaving and returning are each reported twice, by focus and by pause, yet the hour must come
    // off only once. No frame runs in between, so the whole drop comes from the wall clock.
    w.pw.E().SetFocus(false);
    w.pw.E().SetPause(true);
    w.pw.E().clock().ShiftWall(3600);
    w.pw.E().SetPause(false);
    w.pw.E().SetFocus(true);
    EXPECT_EQ(m.secondsForOpen, 86399 - 3600);
    // Losing the focus alone counts as leaving too.
    w.pw.E().SetFocus(false);
    w.pw.E().clock().ShiftWall(60);
    w.pw.E().SetFocus(true);
    EXPECT_EQ(m.secondsForOpen, 86399 - 3660);
}

TEST(BoosterTest, TheChosenBoosterSetsThePlayScreensCapacity) {
    BoosterWorld w;
    auto& m = w.Open();
    w.pw.ads->rewarded->rewards.clear();
    // Called directly, with no offer opened and no video asked for.
    m.AdsCallBack();
    m.OnClick_Play();
    // One frame is allowed for the change of scene, and a second for the play screen to take up
    // its capacity.
    w.pw.Frames(1);
    EXPECT_EQ(w.pw.E().activeScene(), "Game");
    w.pw.Frames(1);
    EXPECT_EQ(w.pw.G().EnergyMax, 10);
}

struct ClockCase {
    float seconds;
    const char* text;
};

class BoosterClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(BoosterClockTest, ClockTextPadsEachPartToTwoDigits) {
    EXPECT_EQ(ChooseManager::SecondsToClockFormat(GetParam().seconds), GetParam().text);
}

// 36610 is 10 * 3600 + 10 * 60 + 10, so each part can be told apart. 360000 is 100 hours: two
// digits are a minimum, and hours do not wrap into days. All the values are whole numbers that a
// float holds exactly.
INSTANTIATE_TEST_SUITE_P(Cases, BoosterClockTest,
                         ::testing::Values(ClockCase{86399, "23:59:59"}, ClockCase{32399, "08:59:59"},
                                           ClockCase{3600, "01:00:00"}, ClockCase{59, "00:00:59"},
                                           ClockCase{0, "00:00:00"}, ClockCase{36610, "10:10:10"},
                                           ClockCase{360000, "100:00:00"}));
