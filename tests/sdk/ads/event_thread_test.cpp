#include "sdk/ads/EventThread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using sdk::EventThread;

// With and without a thread of its own, the jobs run later than Post, in the order posted,
// a failing job stops none of the rest, and the queue is emptied when the owner goes.
class EventThreadModes : public ::testing::TestWithParam<bool> {
protected:
    // Lets the jobs posted so far run, the way a frame would.
    void Settle(EventThread& events) {
        events.WaitIdle();
        main.Drain();
    }
    engine::Dispatcher main;
};

TEST_P(EventThreadModes, JobsRunLaterInOrderAndAFailureStopsNone) {
    std::vector<std::string> ran;
    {
        EventThread events("net", main, GetParam());
        events.Post([&] { ran.push_back("a"); });
        events.Post([] { throw std::runtime_error("boom"); });
        events.Post([&] {
            ran.push_back("b");
            events.Post([&] { ran.push_back("posted by b"); });
        });
        events.Post([&] { ran.push_back("c"); });
        if (!GetParam()) {
            EXPECT_TRUE(ran.empty()) << "a thread-less queue must not run jobs inside Post";
        }
        Settle(events);
        EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "posted by b"}));
        events.Post([&] { ran.push_back("left at the end"); });
    }
    EXPECT_EQ(ran.back(), "left at the end");
    const size_t before = ran.size();
    main.Drain();  // a drain step left behind by a gone queue does nothing
    EXPECT_EQ(ran.size(), before);
}

TEST_P(EventThreadModes, OnlyTheThreadedQueueHasAThreadOfItsOwn) {
    EventThread events("net", main, GetParam());
    std::thread::id where;
    events.Post([&] { where = std::this_thread::get_id(); });
    Settle(events);
    if (GetParam()) {
        EXPECT_NE(where, std::this_thread::get_id());
        EXPECT_EQ(events.id(), where);
    } else {
        EXPECT_EQ(where, std::this_thread::get_id());
        EXPECT_EQ(events.id(), std::thread::id());
    }
}

INSTANTIATE_TEST_SUITE_P(Threading, EventThreadModes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnAThread" : "WithoutThreads"; });
