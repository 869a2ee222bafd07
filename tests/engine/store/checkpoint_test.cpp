// The store's background copy of its write-ahead log: when it has a thread, and what the
// writer does when it cannot have one.
#include "engine/core/Log.h"
#include "engine/store/SqlitePrefs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The log's frames: a 32-byte header, then a 24-byte header and a 4096-byte page each.
constexpr uintmax_t kFrameBytes = 24 + 4096;
uintmax_t WalFrames(const fs::path& wal) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(wal, ec);
    return ec || size < 32 ? 0 : (size - 32) / kFrameBytes;
}

std::set<int> ThreadIds() {
    std::set<int> ids;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) ids.insert(std::stoi(task.path().filename().string()));
    return ids;
}
// This process's threads that were not in `before`: threads of other parts of the suite
// that end meanwhile do not count.
std::set<int> NewThreads(const std::set<int>& before) {
    std::set<int> added;
    for (int id : ThreadIds())
        if (!before.count(id)) added.insert(id);
    return added;
}

// Until destroyed, this process cannot open another file: every free descriptor is taken.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        getrlimit(RLIMIT_NOFILE, &_saved);
        int highest = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
            highest = std::max(highest, std::stoi(entry.path().filename().string()));
        rlimit low = _saved;
        low.rlim_cur = static_cast<rlim_t>(highest) + 1;
        setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = dup(STDERR_FILENO)) >= 0;) _taken.push_back(fd);
        EXPECT_EQ(errno, EMFILE);
    }
    ~NoFreeDescriptors() {
        for (int fd : _taken) close(fd);
        setrlimit(RLIMIT_NOFILE, &_saved);
    }

private:
    rlimit _saved{};
    std::vector<int> _taken;
};

// Until destroyed, no thread can be started: each would ask for a stack larger than the
// address space this process may still take.
class NoNewThreads {
public:
    NoNewThreads() {
        getrlimit(RLIMIT_AS, &_savedLimit);
        EXPECT_EQ(pthread_getattr_default_np(&_savedAttr), 0);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t{1} << 30);
        EXPECT_EQ(pthread_setattr_default_np(&huge), 0);
        pthread_attr_destroy(&huge);
        rlimit low = _savedLimit;
        low.rlim_cur = static_cast<rlim_t>(VmBytes() + (size_t{256} << 20));
        setrlimit(RLIMIT_AS, &low);
    }
    ~NoNewThreads() {
        setrlimit(RLIMIT_AS, &_savedLimit);
        pthread_setattr_default_np(&_savedAttr);
        pthread_attr_destroy(&_savedAttr);
    }

private:
    static size_t VmBytes() {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
        ADD_FAILURE() << "no VmSize";
        return 0;
    }
    rlimit _savedLimit{};
    pthread_attr_t _savedAttr{};
};

// Writes rows until the log holds at least `frames` frames. Each value differs from the one
// it replaces: rewriting a row with its own bytes adds nothing to the log.
void GrowLogTo(engine::SqlitePrefs& store, const fs::path& wal, uintmax_t frames) {
    for (int i = 0; WalFrames(wal) < frames; ++i) store.SetInt("key." + std::to_string(i % 300), i);
}

}  // namespace

TEST(StoreCheckpointTest, TheBackgroundCopyHasAThreadOnlyOnceTheLogFillsAndOneForTheStoresLife) {
    testsupport::TempDir dir("pr-checkpoint");
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    const std::set<int> before = ThreadIds();
    engine::LogCapture log;
    std::set<int> copier;
    {
        engine::SqlitePrefs store(dir.path());
        GrowLogTo(store, wal, 900);
        EXPECT_TRUE(NewThreads(before).empty()) << "a store that has not filled its log pays for no thread";
        GrowLogTo(store, wal, 1000);
        copier = NewThreads(before);
        EXPECT_EQ(copier.size(), 1u) << "a full log is copied back off the writing thread";
        // Several more fillings of the log, each asking for a copy.
        for (int i = 0; i < 6000; ++i) store.SetInt("count." + std::to_string(i % 50), i);
        EXPECT_EQ(NewThreads(before), copier) << "the same thread for every copy";
    }
    EXPECT_TRUE(NewThreads(before).empty()) << "closing the store ends its thread";
    EXPECT_EQ(log.Count("prefs:"), 0u) << "copies that went well, or found the writer copying, say nothing";
}

TEST(StoreCheckpointTest, ABackgroundCopyWithoutItsThreadOrConnectionWarnsOnceAndTheWriterCopiesTheLog) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> deny;  // held while the store writes
        const char* why;
    };
    const Case cases[] = {
        {"no thread", [] { return std::make_shared<NoNewThreads>(); }, "Resource temporarily unavailable"},
        {"no connection", [] { return std::make_shared<NoFreeDescriptors>(); }, "unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir("pr-checkpoint");
        const fs::path wal = dir.path() / "prefs.sqlite3-wal";
        const fs::path file = dir.path() / "prefs.sqlite3";
        engine::LogCapture log;
        uintmax_t largest = 0;
        {
            auto store = std::make_unique<engine::SqlitePrefs>(dir.path());
            auto denied = c.deny();
            // Enough writes to fill the log three times over if nothing copied it back.
            for (int i = 0; i < 6000; ++i) {
                store->SetInt("count." + std::to_string(i % 50), i);
                largest = std::max(largest, WalFrames(wal));
            }
            EXPECT_EQ(store->GetInt("count.49"), 5999);
            store.reset();  // joins a thread that was had, which has tried its connection by then
        }
        EXPECT_EQ(log.Count("prefs: no background checkpoint for " + file.string()), 1u);
        EXPECT_TRUE(log.Contains(std::string("(") + c.why + "); writes copy the log back themselves"))
            << (log.Lines().empty() ? "no log line" : log.Lines().front().text);
        EXPECT_GE(largest, 1000u);
        EXPECT_LT(largest, 2100u) << "the writer copies the log back at 2000 frames";
        EXPECT_EQ(engine::SqlitePrefs(dir.path()).GetInt("count.0"), 5950);
    }
}
