/*
 * Checks how PersistedPrefs counts writes and hands them to lasting storage, with an in-memory
 * store underneath and syncs that end when the test says so. A write the store accepts raises
 * written(); Flush, Save or closing the store can then call the sync function, which parks its
 * completion callback in FakeSync. Finish runs the oldest parked callback, and a success moves
 * kept() up to the count written when that sync began. FakeSync has to outlive the store, because
 * the sync function holds a pointer to it.
 */
#include "engine/core/Log.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/PersistedPrefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace {
// A store that refuses every write, as a full disk would.
class RefusingPrefs : public MemoryPrefs {
public:
    // SetFloat is left as it was, so the same store can also supply a write that succeeds.
    void SetInt(const std::string&, int) override { throw StoreError("disk full"); }
};

// Holds each sync the store starts, so a test decides when (and how) it ends.
struct FakeSync {
    std::vector<std::function<void(bool)>> running;
    PersistedPrefs::SyncFn fn() {
        return [this](std::function<void(bool)> done) { running.push_back(std::move(done)); };
    }
    void Finish(bool ok) {
        // The callback leaves the list before it runs, so one that starts another sync can append
        // to the list without disturbing it. The list must not be empty here.
        auto done = std::move(running.front());
        running.erase(running.begin());
        done(ok);
    }
};
}  // namespace

TEST(PersistedPrefsTest, AWriteCountsAsKeptOnlyOnceASyncStartedAfterItHasFinished) {
    FakeSync sync;
    PersistedPrefs prefs(std::make_unique<MemoryPrefs>(), sync.fn());
    prefs.Flush();
    EXPECT_TRUE(sync.running.empty()) << "nothing written, nothing to hand on";

    prefs.SetInt("consent", 1);
    EXPECT_EQ(prefs.GetInt("consent"), 1);
    EXPECT_EQ(prefs.written(), 1u);
    EXPECT_EQ(prefs.kept(), 0u) << "in memory only until a sync ends";
    prefs.Flush();
    ASSERT_EQ(sync.running.size(), 1u);

    prefs.SetString("name", "x");  // made while that sync runs: it may have missed it
    prefs.Flush();
    EXPECT_EQ(sync.running.size(), 1u) << "one sync at a time";
    sync.Finish(true);
    EXPECT_EQ(prefs.kept(), 1u) << "the sync covers what was written when it began, no more";

    prefs.Flush();
    ASSERT_EQ(sync.running.size(), 1u);
    sync.Finish(true);
    EXPECT_EQ(prefs.kept(), 2u);
    prefs.Flush();
    EXPECT_TRUE(sync.running.empty()) << "all kept: no further sync";
}

TEST(PersistedPrefsTest, AnUrgentFlushStartsASyncEvenWhileOneRunsButNeverARedundantOne) {
    FakeSync sync;
    PersistedPrefs prefs(std::make_unique<MemoryPrefs>(), sync.fn());
    prefs.SetInt("a", 1);
    prefs.Flush();
    prefs.Flush(true);
    EXPECT_EQ(sync.running.size(), 1u) << "the running sync already covers every write";
    prefs.SetInt("b", 2);
    prefs.Flush(true);  // the page goes away: no later frame would start it
    ASSERT_EQ(sync.running.size(), 2u);
    // The older sync covers one of the two writes, so kept() stops at 1 and syncing() stays true
    // until the second sync ends.
    sync.Finish(true);
    EXPECT_EQ(prefs.kept(), 1u);
    EXPECT_TRUE(prefs.syncing());
    sync.Finish(true);
    EXPECT_EQ(prefs.kept(), 2u);
    EXPECT_FALSE(prefs.syncing());
}

TEST(PersistedPrefsTest, AFailedSyncKeepsTheWritesWaitingAndIsRetried) {
    FakeSync sync;
    LogCapture log;
    PersistedPrefs prefs(std::make_unique<MemoryPrefs>(), sync.fn());
    // Deleting a key that was never set still counts as a write that needs a sync.
    prefs.DeleteKey("a");
    prefs.Save();
    sync.Finish(false);
    EXPECT_EQ(prefs.kept(), 0u);
    EXPECT_FALSE(prefs.syncing());
    EXPECT_TRUE(log.Contains("could not be handed to lasting storage"));
    prefs.Flush();
    ASSERT_EQ(sync.running.size(), 1u) << "retried at the next flush";
    sync.Finish(true);
    EXPECT_EQ(prefs.kept(), 1u);
    EXPECT_TRUE(log.Contains("lasting storage takes the writes again"));
}

TEST(PersistedPrefsTest, EachOutageOfLastingStorageIsReportedOnceWhenItStartsAndOnceWhenItEnds) {
    FakeSync sync;
    LogCapture log;
    PersistedPrefs prefs(std::make_unique<MemoryPrefs>(), sync.fn());
    // Two outages of two failed syncs each, a success between them and after them.
    for (bool ok : {false, false, true, false, false, true}) {
        // Each round makes a fresh write, so Flush has something to sync even after a success. The
        // first and fourth rounds start an outage, the third and sixth end one: two reports of
        // each sort from six syncs.
        prefs.SetInt("n", static_cast<int>(prefs.written()));
        prefs.Flush();
        sync.Finish(ok);
    }
    EXPECT_EQ(log.Count("could not be handed to lasting storage"), 2u);
    EXPECT_EQ(log.Count("lasting storage takes the writes again"), 2u);
    EXPECT_EQ(prefs.kept(), prefs.written());
}

TEST(PersistedPrefsTest, EveryKindOfWriteReachesTheStoreAndIsCounted) {
    FakeSync sync;
    PersistedPrefs prefs(std::make_unique<MemoryPrefs>(), sync.fn());
    prefs.SetInt("i", 1);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "x");
    EXPECT_EQ(prefs.GetFloat("f"), 2.5f);
    EXPECT_EQ(prefs.GetString("s"), "x");
    prefs.DeleteKey("i");
    EXPECT_FALSE(prefs.HasKey("i"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("s"));
    // Three sets, one DeleteKey and one DeleteAll make five; DeleteAll counts once although it
    // removes two keys.
    EXPECT_EQ(prefs.written(), 5u);
    // Called on the store itself, a read of a missing key has the interface's defaults.
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.written(), 5u) << "reads are not writes";
}

TEST(PersistedPrefsTest, AStoreClosingWithWritesLeftStartsASyncForThemEvenWhileOneRuns) {
    FakeSync sync;
    {
        PersistedPrefs prefs(std::make_unique<MemoryPrefs>(), sync.fn());
        prefs.SetInt("a", 1);
        prefs.Flush();
        // The running sync began before this write, so the destructor has to start a second one.
        prefs.SetInt("b", 2);
    }
    EXPECT_EQ(sync.running.size(), 2u) << "the writes after the running sync would be lost";
}

TEST(PersistedPrefsTest, ARefusedWriteIsNotCountedAndAGoneStoreIgnoresALateSync) {
    FakeSync sync;
    {
        PersistedPrefs prefs(std::make_unique<RefusingPrefs>(), sync.fn());
        EXPECT_THROW(prefs.SetInt("a", 1), StoreError);
        EXPECT_EQ(prefs.written(), 0u);
        // This goes to MemoryPrefs and succeeds, leaving one write for the sync that outlives the
        // store.
        prefs.SetFloat("b", 2);
        prefs.Flush();
    }
    ASSERT_EQ(sync.running.size(), 1u);
    sync.Finish(true);  // must not touch the store that is gone
}
