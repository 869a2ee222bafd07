// A database that is not the game's store is refused before anything in it changes.
#include "support/TempDir.h"

#include "engine/store/SqlitePrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Builds the database through plain SQLite, so its shape owes nothing to the store. The error text
// is copied before it is freed and the connection closed before the final assertion, so a failing
// statement leaves neither behind. A failed ASSERT returns from this function alone; the caller
// carries on.
void Make(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string why = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why;
}

}  // namespace

TEST(StoreSchemaTest, AForeignOrMisShapedDatabaseIsRefusedAndLeftByteForByteUntouched) {
    struct Case {
        const char* name;
        const char* sql;
        // A part of the expected message, so a case can name just the words that tell it apart.
        const char* reason;
    };
    // Each case isolates one check. The view has exactly the expected column names, so comparing
    // columns would not catch it, and in the two-column key, key takes part but does not by itself
    // make a row unique. The last case has no table at all, so views must count as foreign content
    // too.
    const Case cases[] = {
        {"other columns", "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES('a', x'01')",
         "the prefs table has columns (name, data), not (key, kind, value)"},
        {"an extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value, at INTEGER)",
         "has columns (key, kind, value, at)"},
        {"no key", "CREATE TABLE prefs(key TEXT, kind TEXT, value); INSERT INTO prefs VALUES('k', 'int', 1)",
         "does not have key as its primary key"},
        {"another column as the key", "CREATE TABLE prefs(key TEXT, kind TEXT PRIMARY KEY, value)",
         "does not have key as its primary key"},
        {"a two-column key", "CREATE TABLE prefs(key TEXT, kind TEXT, value, PRIMARY KEY(key, kind))",
         "does not have key as its primary key"},
        {"a view", "CREATE TABLE t(key, kind, value); CREATE VIEW prefs AS SELECT * FROM t",
         "prefs is a view, not a table"},
        {"another program's", "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES(1, 'x')",
         "holds another program's tables and no prefs table"},
        {"another program's, views only", "CREATE VIEW v AS SELECT 1", "holds another program's tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir("pr-schema");
        const fs::path file = dir.path() / "prefs.sqlite3";
        Make(file, c.sql);
        const std::string before = Bytes(file);
        try {
            engine::SqlitePrefs store(dir.path());
            ADD_FAILURE() << "opened";
        } catch (const engine::StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // The store has already been destroyed by now, so this also covers whatever closing it
        // might write.
        EXPECT_EQ(Bytes(file), before);
        EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    }
}

TEST(StoreSchemaTest, AnEmptyDatabaseOrOneBesideOurTableIsTaken) {
    // These are a file of no bytes, a valid database without tables, and a foreign table beside a
    // well-formed prefs table. The last one marks the limit of the refusals above: other tables
    // are no obstacle once prefs has the right shape.
    const char* accepted[] = {"", "PRAGMA user_version = 3",
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value); CREATE TABLE notes(x)"};
    for (const char* sql : accepted) {
        SCOPED_TRACE(sql);
        testsupport::TempDir dir("pr-schema");
        if (*sql) Make(dir.path() / "prefs.sqlite3", sql);
        else std::ofstream(dir.path() / "prefs.sqlite3");  // a zero-byte file
        engine::SqlitePrefs store(dir.path());
        store.SetInt("coins", 3);
        // A second store opens while the first is still open, so the value has to be visible to
        // another connection.
        EXPECT_EQ(engine::SqlitePrefs(dir.path()).GetInt("coins"), 3);
    }
}

TEST(StoreCheckpointTest, TheWriteAheadLogStaysBoundedUnderAStreamOfWrites) {
    testsupport::TempDir dir("pr-checkpoint");
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    uintmax_t largest = 0;
    {
        engine::SqlitePrefs store(dir.path());
        // Each commit adds at least one page; with no checkpoint at all the log would pass 40 MB.
        // Every value is new: a row rewritten with its own bytes adds nothing to the log.
        for (int i = 0; i < 10000; ++i) {
            store.SetString("key." + std::to_string(i % 300), std::to_string(i) + std::string(100, 'v'));
            if (i % 500 == 0) largest = std::max(largest, fs::file_size(wal));
        }
        largest = std::max(largest, fs::file_size(wal));
        // Key 299 was last written at i = 9899, since 9899 = 32 * 300 + 299; key 0 was last
        // written at 9900.
        EXPECT_EQ(store.GetString("key.299"), "9899" + std::string(100, 'v'));
    }
    // At 4120 bytes a frame, 4 MiB is about 1018 frames and 16 MiB about 4072. Without the lower
    // bound, a log that hardly grew would pass as a bounded one.
    EXPECT_GT(largest, 4u << 20) << "the log did fill";
    EXPECT_LT(largest, 16u << 20) << "the log is copied back while writes go on";
    EXPECT_FALSE(fs::exists(wal)) << "closing copies the rest back and removes the log";
    EXPECT_EQ(engine::SqlitePrefs(dir.path()).GetString("key.0"), "9900" + std::string(100, 'v'));
}
