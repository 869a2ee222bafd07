// The persistent store: typed values, kind checks, damaged and locked files, and a killed writer.
#include "engine/core/Log.h"
#include "engine/store/MemoryPrefs.h"
#include "engine/store/SqlitePrefs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Fixes the folder prefix so that fixtures can hold one as a plain default-constructed member.
struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("pr-store") {}
};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A second, raw connection to the same file, the way another process would hold it.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open(file.c_str(), &raw);
        // SQLite can hand back a connection even when opening fails. Giving it to _db before the
        // check means it is closed when the constructor throws.
        _db.reset(raw);
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(raw));
    }
    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(_db.get(), sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(sql + ": " + msg);
        }
    }
    // Gives the first column of the first row as text. A statement that fails or finds nothing
    // yields a "<no row: ...>" string instead of an exception, so a comparison with the expected
    // text fails and shows SQLite's reason.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(_db.get(), sql.c_str(), -1, &raw, nullptr);
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> stmt(raw, &sqlite3_finalize);
        if (!raw || sqlite3_step(raw) != SQLITE_ROW) return "<no row: " + std::string(sqlite3_errmsg(_db.get())) + ">";
        const unsigned char* text = sqlite3_column_text(raw, 0);
        // The text belongs to the statement, and the returned string copies it before the
        // statement is finalized.
        return text ? reinterpret_cast<const char*>(text) : "<null>";
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> _db{nullptr, &sqlite3_close};
};

// Both backends behave alike; "sqlite" also proves that values survive closing the store.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    IPrefs& Store() {
        if (!_store) Reopen();
        return *_store;
    }
    // Closes and opens the SQLite store again; the memory store has nothing to reload and stays
    // the same object. With SQLite, references from an earlier Store or Reopen dangle afterwards,
    // so tests go on with the one returned here.
    IPrefs& Reopen() {
        if (GetParam() == "memory") {
            if (!_store) _store = std::make_unique<MemoryPrefs>();
        } else {
            // The old store must be gone before the new one is built: plain assignment would
            // construct the new one first, with the old connection still open, and prove nothing
            // about closing.
            _store.reset();
            // The fixture does not create "data", so the first open has to.
            _store = std::make_unique<SqlitePrefs>(_dir.path() / "data");
        }
        return *_store;
    }

    // Declared before _store, so the store is destroyed first, while its folder object still
    // exists.
    TempDir _dir;
    std::unique_ptr<IPrefs> _store;
};

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return info.param; });

TEST_P(StoreTest, KeepsTypedValuesDeletionsAndClearsAcrossReopen) {
    // The explicit length keeps the inner NUL: 3 + 1 + 7 + 4 = 15 bytes of content, and the
    // sixteenth is the literal's own closing NUL, so the value ends in one as well.
    const std::string binary("nul\0inside \xF0\x9F\x94\x91", 16);
    IPrefs& s = Store();
    s.SetInt("int.min", INT_MIN);
    s.SetInt("int.max", INT_MAX);
    s.SetInt("int.overwritten", 1);
    s.SetInt("int.overwritten", 2);
    s.SetFloat("float.small", -1.5e-30f);
    s.SetFloat("float.inf", std::numeric_limits<float>::infinity());
    s.SetFloat("float.max", std::numeric_limits<float>::max());
    s.SetFloat("float.lowest", std::numeric_limits<float>::lowest());
    s.SetFloat("float.negzero", -0.0f);
    s.SetString("string.empty", "");
    s.SetString("string.binary", binary);
    // This key works only if it reaches the database as data and not as part of the statement's
    // text.
    s.SetString("quote'); DROP TABLE prefs; --", "still data");
    s.SetString("changes.kind", "text first");
    s.SetInt("changes.kind", 9);
    s.SetInt("deleted", 5);
    s.DeleteKey("deleted");
    // Deleting a missing key has to pass without an exception.
    s.DeleteKey("never.existed");
    // The session that wrote sees its writes at once.
    EXPECT_EQ(s.GetInt("int.overwritten"), 2);
    EXPECT_EQ(s.GetFloat("float.small"), -1.5e-30f);
    EXPECT_EQ(s.GetString("string.binary"), binary);
    EXPECT_EQ(s.GetInt("changes.kind"), 9);
    EXPECT_FALSE(s.HasKey("deleted"));

    IPrefs& r = Reopen();
    EXPECT_EQ(r.GetInt("int.min"), INT_MIN);
    EXPECT_EQ(r.GetInt("int.max"), INT_MAX);
    EXPECT_EQ(r.GetInt("int.overwritten"), 2);
    EXPECT_EQ(r.GetFloat("float.small"), -1.5e-30f);
    EXPECT_EQ(r.GetFloat("float.inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(r.GetFloat("float.max"), std::numeric_limits<float>::max());
    EXPECT_EQ(r.GetFloat("float.lowest"), std::numeric_limits<float>::lowest());
    // -0.0f compares equal to 0.0f, so the sign bit is tested. The default of 1.0f has that bit
    // clear, so a lost row fails here too.
    EXPECT_TRUE(std::signbit(r.GetFloat("float.negzero", 1.0f)));
    EXPECT_TRUE(r.HasKey("string.empty"));
    // A default other than "" tells a stored empty string from a missing key.
    EXPECT_EQ(r.GetString("string.empty", "default"), "");
    EXPECT_EQ(r.GetString("string.binary"), binary);
    EXPECT_EQ(r.GetString("quote'); DROP TABLE prefs; --"), "still data");
    EXPECT_EQ(r.GetInt("changes.kind"), 9);
    EXPECT_FALSE(r.HasKey("deleted"));
    EXPECT_EQ(r.GetInt("deleted", -1), -1);
    EXPECT_EQ(r.GetString("missing", "fallback"), "fallback");

    r.DeleteAll();
    EXPECT_FALSE(r.HasKey("int.min"));
    EXPECT_EQ(r.GetString("string.binary", "gone"), "gone");
    // The clear itself must survive a reopen, and the emptied store must still take writes.
    IPrefs& cleared = Reopen();
    EXPECT_FALSE(cleared.HasKey("int.max"));
    EXPECT_FALSE(cleared.HasKey("string.binary"));
    cleared.SetInt("after.clear", 3);
    EXPECT_EQ(Reopen().GetInt("after.clear"), 3);
}

TEST_P(StoreTest, ReadingAnotherKindReturnsTheDefaultWithAWarningAndKeepsTheValue) {
    struct Case {
        const char* stored;
        const char* read;
    };
    // These are all six ways to read one of the three kinds as another.
    const Case cases[] = {{"int", "float"}, {"int", "string"}, {"float", "int"},
                          {"float", "string"}, {"string", "int"}, {"string", "float"}};
    IPrefs& s = Store();
    for (const Case& c : cases) {
        // Each pair has its own key, so no case overwrites another's row. The read loop below
        // builds the same names.
        std::string key = std::string("held.") + c.stored + ".read." + c.read;
        // The comparison goes through std::string because comparing two char pointers would
        // compare addresses.
        if (c.stored == std::string("int")) s.SetInt(key, 42);
        if (c.stored == std::string("float")) s.SetFloat(key, 4.25f);
        if (c.stored == std::string("string")) s.SetString(key, "words");
    }
    IPrefs& r = Reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " read as " + c.read);
        std::string key = std::string("held.") + c.stored + ".read." + c.read;
        // A new capture for each case ties the warning to this one read.
        LogCapture log;
        if (c.read == std::string("int")) {
            EXPECT_EQ(r.GetInt(key, -7), -7);
        } else if (c.read == std::string("float")) {
            // The defaults differ from what a conversion would give: 42 read as a float would be
            // 42.0, not -7.5.
            EXPECT_EQ(r.GetFloat(key, -7.5f), -7.5f);
        } else {
            EXPECT_EQ(r.GetString(key, "def"), "def");
        }
        EXPECT_TRUE(log.Contains("key '" + key + "' is stored as " + c.stored + ", read as " + c.read))
            << (log.Lines().empty() ? "no log line" : log.Lines().front().text);
        EXPECT_TRUE(r.HasKey(key));
    }
    // Reading by the right kind afterwards shows that the wrong read neither converted nor dropped
    // the row.
    EXPECT_EQ(r.GetInt("held.int.read.float"), 42);
    EXPECT_EQ(r.GetFloat("held.float.read.int"), 4.25f);
    EXPECT_EQ(r.GetString("held.string.read.int"), "words");
}

TEST_P(StoreTest, RefusesNaNBecauseItCouldNotBeReadBack) {
    IPrefs& s = Store();
    s.SetFloat("speed", 2.0f);
    LogCapture log;
    // SQLite turns a NaN into NULL when it is bound, so the number would be lost. The refusal has
    // to come before the old value is touched, which the reopened store confirms with 2.0.
    EXPECT_THROW(s.SetFloat("speed", std::nanf("")), StoreError);
    EXPECT_TRUE(log.Contains("NaN under key 'speed'"));
    EXPECT_EQ(Reopen().GetFloat("speed"), 2.0f);
}

class SqliteStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return _dir.path() / "prefs.sqlite3"; }
    // Opens the store and returns the message of the StoreError it threw (empty if none).
    std::string OpenError() {
        try {
            // On success the store is closed again at the end of the try block. An exception of
            // another type is not caught and fails the test.
            SqlitePrefs store(_dir.path());
        } catch (const StoreError& e) {
            return e.what();
        }
        return {};
    }

    TempDir _dir;
};

TEST_F(SqliteStoreTest, RowsOfUnknownKindOrUnexpectedValueTypeReadAsTheDefaultAndAreKept) {
    { SqlitePrefs create(_dir.path()); }
    struct Case {
        const char* key;
        const char* row;  // kind, value as SQL
        const char* warning;
    };
    // The rows break the rules in different ways. 1099511627776 is 2^40, which fits SQLite's
    // 64-bit integer but not an int, and -1e39 fits a double but not a float, whose limit is about
    // 3.4e38. The loop below reads every row as int, yet the float and string rows must warn about
    // their bad value and not about the differing kind.
    const Case cases[] = {
        {"flag", "'bool', 1", "key 'flag' has unknown kind 'bool', read as int"},
        {"no.kind", "NULL, 1", "key 'no.kind' has unknown kind 'NULL', read as int"},
        {"int.text", "'int', '12'", "key 'int.text' has kind int with a text value, read as int"},
        {"int.huge", "'int', 1099511627776", "key 'int.huge' has kind int with out-of-range value 1099511627776"},
        {"int.real", "'int', 2.5", "key 'int.real' has kind int with a real value, read as int"},
        {"float.huge", "'float', -1e39", "key 'float.huge' has kind float with out-of-range value -1e+39"},
        {"string.blob", "'string', X'00FF'", "key 'string.blob' has kind string with a blob value, read as int"},
    };
    {
        RawDb raw(File());
        for (const Case& c : cases)
            raw.Exec(std::string("INSERT INTO prefs(key, kind, value) VALUES('") + c.key + "', " + c.row + ")");
    }
    {
        SqlitePrefs store(_dir.path());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            LogCapture log;
            EXPECT_EQ(store.GetInt(c.key, 77), 77);
            EXPECT_TRUE(log.Contains(c.warning)) << (log.Lines().empty() ? "no log line" : log.Lines().front().text);
            EXPECT_TRUE(store.HasKey(c.key));
        }
        store.SetInt("other", 1);
    }
    // Seven planted rows and the one just written make eight: neither the failed reads nor the
    // write removed anything.
    EXPECT_EQ(RawDb(File()).Text("SELECT count(*) FROM prefs"), std::to_string(std::size(cases) + 1));
}

TEST_F(SqliteStoreTest, DamagedOrUnreadableFileIsReportedByPathAndLeftUntouched) {
    std::string pageOfGarbage;
    // A fixed pattern that starts 7, 138, 13 (269 & 0xFF). As 131 is odd, it runs through all 256
    // byte values before it repeats, and it does not begin like a SQLite header.
    for (int i = 0; i < 4096; ++i) pageOfGarbage.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"garbage", [&] { WriteBytes(File(), pageOfGarbage); }, "file is not a database"},
        {"damaged pages", [&] {
             {
                 SqlitePrefs store(_dir.path());
                 for (int i = 0; i < 400; ++i) store.SetString("key." + std::to_string(i), std::string(40, 'v'));
             }
             // The store has closed by now, so its rows are in the main file and not in a log
             // beside it.
             std::string bytes = ReadBytes(File());
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites the second 4096-byte page, the one the expected message names. The first
             // page keeps its valid header, so the file still opens as a database and the
             // integrity check has to find the damage.
             bytes.replace(4096, 4096, pageOfGarbage);
             WriteBytes(File(), bytes);
         }, "integrity check failed: *** in database main ***;Page 2: "},
        {"directory in its place", [&] { fs::create_directories(File()); }, "unable to open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(File());
        // A log left by an earlier case could otherwise be applied to the new file.
        fs::remove(File().string() + "-wal");
        c.damage();
        // A directory has no bytes to compare, so for that case the test just checks that it is
        // still a directory.
        std::string before = fs::is_regular_file(File()) ? ReadBytes(File()) : "";

        std::string error = OpenError();
        EXPECT_NE(error.find("cannot open store " + File().string() + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        if (fs::is_regular_file(File())) {
            EXPECT_EQ(ReadBytes(File()), before);
        } else {
            EXPECT_TRUE(fs::is_directory(File()));
        }
    }
}

TEST_F(SqliteStoreTest, OpenFailsPromptlyWhileAnotherConnectionHoldsTheWriteLock) {
    // An exclusive transaction still lets others read in WAL mode but shuts them out in delete
    // mode, so opening can meet the lock at different steps. Both must end in the same message.
    for (const char* mode : {"wal", "delete"}) {
        SCOPED_TRACE(mode);
        fs::remove(File());
        RawDb other(File());
        other.Exec(std::string("PRAGMA journal_mode=") + mode);
        // The table has the shape the store expects, which leaves the lock as the reason for the
        // refusal.
        other.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)");
        other.Exec("BEGIN EXCLUSIVE");

        auto start = std::chrono::steady_clock::now();
        std::string error = OpenError();
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_NE(error.find("cannot open store " + File().string() + ": database is locked"), std::string::npos)
            << error;
        // The store may wait a while for the lock, but a player must not be left waiting much
        // longer than that.
        EXPECT_LT(took, std::chrono::seconds(3));
        other.Exec("ROLLBACK");
    }
}

TEST_F(SqliteStoreTest, WriteThatCannotCommitThrowsLogsTheFileAndKeepsTheOldValue) {
    SqlitePrefs store(_dir.path());
    store.SetInt("coins", 10);
    RawDb other(File());
    // The store is already open here, so the lock hits its writes and not its opening.
    other.Exec("BEGIN EXCLUSIVE");

    LogCapture log;
    EXPECT_THROW(store.SetInt("coins", 11), StoreError);
    EXPECT_THROW(store.DeleteKey("coins"), StoreError);
    EXPECT_TRUE(log.Contains("cannot write key 'coins' to store " + File().string() + ": database is locked"));
    // The other connection still holds its lock, so reads must work during it and show the value
    // from before the failed writes.
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_TRUE(store.HasKey("coins"));

    other.Exec("ROLLBACK");
    // The same store has to recover once the lock is released, without being reopened.
    store.SetInt("coins", 12);
    EXPECT_EQ(SqlitePrefs(_dir.path()).GetInt("coins"), 12);
}

TEST_F(SqliteStoreTest, AFileTheGameMayNotWriteIsRefusedAtOpenAndLeftUntouched) {
    { SqlitePrefs(_dir.path()).SetInt("coins", 3); }
    fs::permissions(_dir.path(), fs::perms::all);  // the folder stays the player's to write in
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadBytes(File());
    // The child's error message comes back through this pipe, since memory is no longer shared
    // after the fork.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Dropping root rights cannot be undone, so it happens in a child and the test process keeps
    // its own. The child leaves through _exit, which runs no destructors, so it does not clean up
    // the parent's temporary folder.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Root may write any file: the store is opened by an unprivileged user instead.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        close(fds[0]);
        std::string error = OpenError();
        if (write(fds[1], error.data(), error.size()) != static_cast<ssize_t>(error.size())) _exit(3);
        _exit(0);
    }
    // While the parent holds a write end, the read loop below would never see the end of the
    // stream.
    close(fds[1]);
    std::string error;
    char buf[512];
    // Reading until the end before waiting means the child cannot get stuck on a full pipe.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) error.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Exit status 2 means the child could not give up root, 3 that its message was not written
    // whole.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(error.find("cannot open store " + File().string() + ": "), std::string::npos) << error;
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(File()), before);
    fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add);
}

// One acknowledged write reported by the child: its op number.
std::optional<int32_t> ReadAck(int fd, std::chrono::steady_clock::time_point deadline) {
    // A read may deliver fewer than four bytes, so they are gathered until the number is whole.
    // Timeout, error and end of stream all give nullopt, and a number cut short is dropped.
    int32_t op = 0;
    size_t got = 0;
    while (got < sizeof op) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // The time left is checked first because poll takes a negative timeout as waiting without
        // end.
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        ssize_t n = read(fd, reinterpret_cast<char*>(&op) + got, sizeof op - got);
        if (n <= 0) return std::nullopt;
        got += static_cast<size_t>(n);
    }
    return op;
}

// Ops cycle through 40 keys: op 41 gives "str.1" and op 42 "int.2". As 40 is even, a key keeps one
// kind throughout, and the parity of an op tells which getter to use.
std::string KeyOf(int op) { return (op % 2 ? "str." : "int.") + std::to_string(op % 40); }
// The text names its op and varies in length: op 51 ends in one dot, op 99 in 49.
std::string TextOf(int op) { return "value of op " + std::to_string(op) + std::string(op % 50, '.'); }

TEST_F(SqliteStoreTest, EveryAcknowledgedWriteSurvivesTheWriterBeingKilled) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(fds[0]);
        try {
            SqlitePrefs store(_dir.path());
            // An op is reported after its setter has returned, and the next one starts after the
            // report. At any moment, then, at most one write can be stored without having been
            // reported.
            for (int32_t op = 0; op < 10'000'000; ++op) {
                if (op % 2) store.SetString(KeyOf(op), TextOf(op));
                else store.SetInt(KeyOf(op), op);
                if (write(fds[1], &op, sizeof op) != sizeof op) _exit(2);
            }
        } catch (...) {
            _exit(3);
        }
        _exit(4);  // the storm should never end before the kill
    }
    // With the parent's write end closed, the child's death ends the stream, which is what stops
    // the second loop below.
    close(fds[1]);

    // Kill mid-storm, then collect every report the child got into the pipe before it died.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::map<std::string, int> lastAcked;
    int lastOp = -1;
    while (lastOp < 600) {
        auto op = ReadAck(fds[0], deadline);
        if (!op) break;
        lastAcked[KeyOf(*op)] = *op;
        lastOp = *op;
    }
    // SIGKILL cannot be caught, so the child gets no chance to close its store or finish a write.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child may have run ahead of the reader. Reports still in the pipe are promises too, and
    // without them lastOp would be too low and the op in flight misjudged.
    while (auto op = ReadAck(fds[0], deadline)) {
        lastAcked[KeyOf(*op)] = *op;
        lastOp = *op;
    }
    close(fds[0]);
    // Rules out a child that stopped by itself through one of its exit codes, which would mean no
    // write was interrupted.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    ASSERT_GE(lastOp, 600);

    // The check goes through a plain SQLite connection, before the store has opened the file
    // again.
    EXPECT_EQ(RawDb(File()).Text("PRAGMA integrity_check"), "ok");
    SqlitePrefs store(_dir.path());
    const int inFlight = lastOp + 1;  // the one write that may have committed unacknowledged
    // Each key must hold its last reported op, or the one in flight if that falls on the same key.
    // With lastOp 640, op 641 may have been stored: "str.1" may then hold the text of 601 or 641,
    // while every other key must match exactly.
    for (const auto& [key, op] : lastAcked) {
        SCOPED_TRACE(key);
        if (op % 2) {
            std::string got = store.GetString(key);
            EXPECT_TRUE(got == TextOf(op) || (KeyOf(inFlight) == key && got == TextOf(inFlight))) << got;
        } else {
            int got = store.GetInt(key, -1);
            EXPECT_TRUE(got == op || (KeyOf(inFlight) == key && got == inFlight)) << got << " expected " << op;
        }
    }
}

}  // namespace
