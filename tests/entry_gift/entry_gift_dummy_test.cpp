/*
 * Calls the dummy's Prepare once and its Enter twice, and expects a finished task, an exit
 * callback run before Enter returns and three log lines.
 */
#include "entry_gift/EntryGiftLogicDummy.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

TEST(EntryGiftLogicDummy, OffersNothingAndLetsTheStartScreenGoOn) {
    engine::LogCapture log;
    entry_gift::EntryGiftLogicDummy logic;
    auto prepared = logic.Prepare();
    EXPECT_TRUE(prepared.IsDone());
    EXPECT_FALSE(prepared.IsFaulted());
    int exits = 0;
    logic.Enter([&] { ++exits; });
    EXPECT_EQ(exits, 1);
    logic.Enter(nullptr);  // an absent callback is allowed
    EXPECT_EQ(log.Count("You are using Dummy class now"), 3u);
}
