/*
 * Steps a Clock by hand and checks in what order a Scheduler runs its due calls, which calls it
 * drops and how each time base counts. Most calls only append a name to one shared vector, so an
 * expectation is a comparison of run order. In the fixture tests time moves through clock.Advance
 * alone, and nothing runs until scheduler.Run follows. The last test uses a whole Engine instead
 * and measures its timed paths in frame counts.
 */
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct SchedulerFixture : ::testing::Test {
    Clock clock;
    // Must stay below clock: members are built in declaration order and this one is built from it.
    Scheduler scheduler{clock};
    LifeToken owner;
    std::vector<std::string> ran;

    void At(double delay, const std::string& name, TimeBase base = TimeBase::Unscaled) {
        scheduler.After(delay, base, owner.Watch(), [this, name] { ran.push_back(name); }, name);
    }
    void Frame() {
        clock.Advance(kFrame);
        scheduler.Run();
    }
};

}  // namespace

TEST_F(SchedulerFixture, DueCallsRunEarliestFirstThenInSchedulingOrder) {
    At(0.05, "late");
    At(0.02, "early");
    At(0.05, "late too");
    At(0.02, "early too");
    // Four frames add about 0.067 s, past both 0.02 and 0.05, before the single Run.
    for (int i = 0; i < 4; ++i) clock.Advance(kFrame);  // all due in one pass
    scheduler.Run();
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "early too", "late", "late too"}));
    EXPECT_EQ(scheduler.Pending(), 0u);
}

TEST_F(SchedulerFixture, NegativeAndNonFiniteDelaysCountAsNone) {
    // These three are due at once and run in scheduling order within a frame of about 0.017 s; the
    // 0.5 s call stays pending.
    At(-1, "negative");
    At(std::nan(""), "not a number");
    At(HUGE_VAL, "infinite");
    At(0.5, "later");
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"negative", "not a number", "infinite"}));
}

TEST_F(SchedulerFixture, ACallScheduledDuringAPassWaitsForTheNextOne) {
    scheduler.After(0, TimeBase::Unscaled, owner.Watch(), [this] {
        ran.push_back("first");
        // Already due, yet left for the next pass; otherwise a call that requeues itself without
        // delay could keep one pass going for ever.
        At(0, "queued by first");
    }, "first");
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "queued by first"}));
}

TEST_F(SchedulerFixture, GoneOwnersAndCancelledCallsAreSkippedEvenWithinThePass) {
    auto gone = std::make_unique<LifeToken>();
    scheduler.After(0, TimeBase::Unscaled, gone->Watch(), [this] { ran.push_back("gone"); }, "gone");
    gone.reset();
    LifeToken other;
    TimerId victim = 0;
    // Queued before the victim so that it runs first. The id is captured by reference because it
    // is only assigned further down.
    scheduler.After(0, TimeBase::Unscaled, owner.Watch(), [&] {
        ran.push_back("canceller");
        scheduler.Cancel(victim);
        // The other token is still alive here, so its call is dropped by this cancel and not by an
        // expired watch.
        scheduler.CancelOwner(other.Watch().lock().get());
    }, "canceller");
    victim = scheduler.After(0, TimeBase::Unscaled, owner.Watch(), [this] { ran.push_back("victim"); }, "victim");
    scheduler.After(0, TimeBase::Unscaled, other.Watch(), [this] { ran.push_back("other"); }, "other");
    At(0, "survivor");
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"canceller", "survivor"}));
}

TEST_F(SchedulerFixture, GameTimeStopsWithTheTimeScaleRealTimeDoesNot) {
    clock.SetTimeScale(0);
    At(0.1, "game", TimeBase::Game);
    At(0.1, "real", TimeBase::Unscaled);
    // Twelve frames are 0.2 s of real time but no game time at scale 0.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"real"}));
    clock.SetTimeScale(1);
    // Six frames sum to 0.1 s, just the game delay, with no spare frame.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"real", "game"}));
}

TEST_F(SchedulerFixture, AThrowingCallIsLoggedByNameAndTheOthersStillRun) {
    LogCapture log;
    scheduler.After(0, TimeBase::Unscaled, owner.Watch(), [] { throw std::runtime_error("broken"); }, "network: callback");
    At(0, "after");
    Frame();
    EXPECT_TRUE(log.Contains("network: callback failed: broken"));
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

namespace {
struct Waiter : Component {
    uint64_t invoked = 0, game = 0, real = 0;
    void Awake() override {
        Invoke([this] { invoked = GetEngine().clock().frameCount(); }, 1.0);
        // The component is a parameter, not a capture: parameters are copied into the coroutine
        // frame, while captures would die with this temporary lambda at the end of the statement.
        StartCoroutine([](Waiter* w) -> Routine {
            co_await WaitForSeconds(1.0);
            w->game = w->GetEngine().clock().frameCount();
        }(this));
        StartCoroutine([](Waiter* w) -> Routine {
            co_await WaitForSecondsRealtime(1.0);
            w->real = w->GetEngine().clock().frameCount();
        }(this));
    }
};
}  // namespace

TEST(TimeToleranceTest, SixtyFramesOfASixtiethReachOneSecondOnEveryTimedPath) {
    // 1/60 s frames add up to a hair under 1 s; each timed path must still count it as reached.
    Engine engine;
    auto& w = engine.CreateObject("w").AddComponent<Waiter>();
    for (int i = 0; i < 61; ++i) engine.Frame(kFrame);
    // The Invoke's second is already running when frame 1 advances the clock, so frames 1 to 60
    // fill it.
    EXPECT_EQ(w.invoked, 60u);
    // A routine first runs in frame 1, so its one-second waits end in frame 61.
    EXPECT_EQ(w.game, 61u);
    EXPECT_EQ(w.real, 61u);
}
