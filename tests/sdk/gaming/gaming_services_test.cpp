/*
 * Drives the start-up of the gaming services on a real engine and checks when it answers, with
 * what result, and which state it leaves behind. The settings come from a resource record put in
 * place before Initialize, and the returned task settles as frames are run or when the engine
 * goes, so the tests run the frames themselves. A table covers absent, delayed, failing and
 * malformed settings; the tests after it cover overlapping calls, a retry, shutdown and the
 * packaged record.
 */
#include "sdk/gaming/GamingServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

using namespace sdk::gaming;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct SettingsCase {
    const char* name;
    const char* record;  // JSON text, or null for no record
    // One more than the delay that was accepted: no delay answers in frame 1, a delayFrames of 3
    // in frame 4. A rejected value counts as 0.
    int framesToAnswer;
    bool fails;
    const char* logged;  // a fragment of the log, or null
};

class GamingServicesTest : public ::testing::TestWithParam<SettingsCase> {};

}  // namespace

TEST_P(GamingServicesTest, AnswersOnTheMainThreadAfterTheConfiguredFrames) {
    const auto c = GetParam();
    engine::LogCapture log;
    engine::Engine engine;
    if (c.record) engine.resources().Put(GamingServicesSettings::RecordName, nlohmann::json::parse(c.record));
    auto& core = engine.Get<GamingServices>();
    auto task = core.Initialize(InitializationOptions().SetEnvironmentName("test"));
    EXPECT_EQ(core.state(), ServicesState::Initializing);
    // Runs every frame but the last: three for Delayed, none for a row with 1, where the next
    // check then shows that Initialize doesn't answer inline.
    for (int i = 1; i < c.framesToAnswer; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(task.IsDone());
    engine.Frame(kFrame);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.IsFaulted(), c.fails);
    // A failure goes back to Uninitialized instead of a state of its own, which leaves the way
    // open for another attempt.
    EXPECT_EQ(core.state(), c.fails ? ServicesState::Uninitialized : ServicesState::Initialized);
    if (c.fails) {
        EXPECT_THROW(task.Result(), GamingServicesException);
    }
    if (c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GamingServicesTest,
    ::testing::Values(SettingsCase{"NoRecordSucceeds", nullptr, 1, false, nullptr},
                      SettingsCase{"FailWithMessage", R"({"fail": true, "message": "down"})", 1, true,
                                   "initialisation failed: down"},
                      SettingsCase{"Delayed", R"({"delayFrames": 3})", 4, false, nullptr},
                      SettingsCase{"MalformedDelayIsZero", R"({"delayFrames": "soon"})", 1, false,
                                   "field \"delayFrames\" ignored (expected a number, got string)"},
                      SettingsCase{"NegativeDelayIsZero", R"({"delayFrames": -2})", 1, false,
                                   "field \"delayFrames\" ignored (-2 is outside 0..36000)"},
                      SettingsCase{"HugeDelayIsZero", R"({"delayFrames": 1e300})", 1, false,
                                   "field \"delayFrames\" ignored (1e+300 is out of range)"},
                      SettingsCase{"MalformedFailDoesNotFail", R"({"fail": "yes"})", 1, false,
                                   "field \"fail\" ignored"},
                      SettingsCase{"NotAnObject", R"([1, 2])", 1, false, "is not an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GamingServicesLifetimeTest, CallsDuringInitialisationJoinItAndAFailureAllowsARetry) {
    engine::Engine engine;
    engine.resources().Put(GamingServicesSettings::RecordName, {{"fail", true}});
    auto& core = engine.Get<GamingServices>();
    auto first = core.Initialize({});
    // No frame has run yet, so the first call is still pending and both tasks must end with its
    // failure.
    auto joined = core.Initialize({});
    engine.Frame(kFrame);
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_TRUE(joined.IsFaulted());
    EXPECT_EQ(core.environment(), "production");

    // The record is swapped on the live engine; the retry can succeed only because the settings
    // are read again for a new attempt.
    engine.resources().Put(GamingServicesSettings::RecordName, {{"fail", false}});
    auto retry = core.Initialize({});
    engine.Frame(kFrame);
    EXPECT_TRUE(retry.IsDone() && !retry.IsFaulted());
    auto again = core.Initialize({});
    EXPECT_TRUE(again.IsDone() && !again.IsFaulted());  // already initialised
}

TEST(GamingServicesLifetimeTest, AnInitialisationPendingAtShutdownFails) {
    engine::Task<void> task;
    {
        // The task is declared outside this block to outlive the engine. No frame is run, so it is
        // the engine's destruction that settles it.
        engine::Engine engine;
        task = engine.Get<GamingServices>().Initialize({});
    }
    ASSERT_TRUE(task.IsDone());
    EXPECT_THROW(task.Result(), GamingServicesException);
}

TEST(GamingServicesLifetimeTest, ThePackagedSettingsSucceedAtOnce) {
    engine::Engine engine;  // reads resources/ of the source tree
    // An absent record also succeeds at once, so without this check the test would pass with no
    // packaged file.
    ASSERT_TRUE(engine.resources().LoadJson(GamingServicesSettings::RecordName).has_value());
    auto s = GamingServices::ReadSettings(engine.resources());
    EXPECT_FALSE(s.fail);
    EXPECT_EQ(s.delayFrames, 0);
}
