/*
 * Taps a corner square of the screen and follows the countdown that leads to test mode. Building a
 * Remote brings the RemoteSwitcher into the engine, so each test builds one and runs a frame
 * before it taps. The counter lives in the saved preferences, which lets presses from separate
 * starts add up, and at 0 Remote answers the test group.
 */
#include "remote/Remote.h"
#include "remote/RemoteSwitcher.h"
#include "remote/RemoteWorld.h"
#include "support/TempDir.h"

#include "engine/core/Device.h"

#include <gtest/gtest.h>

using remote::RemoteSwitcher;
using remotetest::RemoteWorld;

namespace {

struct SwitchWorld : RemoteWorld {
    using RemoteWorld::RemoteWorld;
    // Dereferences both lookups unchecked, so a Remote must have been built on this engine first.
    RemoteSwitcher& Switcher() { return *engine.Find("RemoteSwitcher")->GetComponent<RemoteSwitcher>(); }
    // Press and release each get a frame, so one tap also uses up 2/60 s of the time window.
    void Tap(engine::Vec2 at) {
        engine.input().PointerDown(at);
        Frames(1);
        engine.input().PointerUp(at);
        Frames(1);
    }
    int Counter() { return Switcher().TestModeCounter(); }
};

}  // namespace

TEST(RemoteSwitcher, PressesInTheCornerCountDownToTestModeAndAToast) {
    SwitchWorld world;
    remote::Remote remote(world.engine);
    world.Frames(1);  // the button is drawn from the first interface pass
    EXPECT_EQ(world.Counter(), RemoteSwitcher::StartCount);
    for (int i = 1; i <= RemoteSwitcher::StartCount; ++i) {
        // Only x changes; y stays at 199, just inside the square, since 200 already counts as
        // outside.
        world.Tap({i * 30.0f, 199});
        EXPECT_EQ(world.Counter(), RemoteSwitcher::StartCount - i);
    }
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(world.engine.prefs().GetInt(RemoteSwitcher::TestCounterKey, -1), 0);
    ASSERT_EQ(world.engine.device().toasts().size(), 1u);
    EXPECT_EQ(world.engine.device().toasts()[0], RemoteSwitcher::ToastText);
    EXPECT_EQ(remote.GetPlacementType(), contracts::PlacementType::test);  // at once, in the same run

    world.Tap({10, 10});  // the button is gone: the counter stays at 0
    EXPECT_EQ(world.Counter(), 0);
    EXPECT_EQ(world.engine.device().toasts().size(), 1u);
}

TEST(RemoteSwitcher, PressesOutsideTheSquareOrAfterSevenSecondsDoNothing) {
    SwitchWorld world;
    remote::Remote remote(world.engine);
    world.Frames(1);
    // The first two points put just one coordinate on the limit of 200, so each axis is checked
    // alone.
    for (engine::Vec2 outside : {engine::Vec2{200, 10}, engine::Vec2{10, 200}, engine::Vec2{540, 960}}) world.Tap(outside);
    EXPECT_EQ(world.Counter(), RemoteSwitcher::StartCount);

    // 7 real seconds from creation, in frames of 1/60 s (game time may be slowed; real time is not).
    world.engine.clock().SetTimeScale(0.25);
    world.Frames(6 * 60);
    world.Tap({10, 10});
    EXPECT_EQ(world.Counter(), RemoteSwitcher::StartCount - 1);
    // With the taps, about 429 frames have now run: 7.15 s of real time, but under 2 s of slowed
    // game time. Only a real-time limit blocks here.
    world.Frames(60);
    EXPECT_TRUE(world.Switcher().isBlocked());
    world.Tap({10, 10});
    EXPECT_EQ(world.Counter(), RemoteSwitcher::StartCount - 1);
}

TEST(RemoteSwitcher, PressesAcrossStartsAddUp) {
    testsupport::TempDir dir;
    for (int start = 1; start <= 2; ++start) {
        // A new engine on the same folder: the second start begins at StartCount - 2 and ends at
        // StartCount - 4.
        SwitchWorld world({.dataDir = dir});
        remote::Remote remote(world.engine);
        world.Frames(1);
        world.Tap({100, 100});
        world.Tap({100, 100});
        EXPECT_EQ(world.Counter(), RemoteSwitcher::StartCount - 2 * start);
    }
}

TEST(RemoteSwitcher, ABrokenNegativeCounterEndsAtZeroOnThePress) {
    SwitchWorld world;
    // Written before the Remote is built, so the switcher starts from the broken value.
    world.engine.prefs().SetInt(RemoteSwitcher::TestCounterKey, -3);
    remote::Remote remote(world.engine);
    EXPECT_NE(remote.GetPlacementType(), contracts::PlacementType::test);  // only 0 is test mode
    world.Frames(1);
    world.Tap({10, 10});
    // Counting down from -3 would give -4; the press ends at 0 instead and still shows the toast.
    EXPECT_EQ(world.Counter(), 0);
    EXPECT_EQ(world.engine.device().toasts().size(), 1u);
}
