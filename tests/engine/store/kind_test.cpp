// What kind a stored row holds, as both backends report it.
#include "engine/store/MemoryPrefs.h"
#include "engine/store/SqlitePrefs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

using engine::PrefKind;

// One fill and one check serve both backends, so the two must agree row for row. The SQLite store
// is closed after filling and checked through a new one, so its kinds have to come from the file.
TEST(PrefKinds, EachBackendNamesTheKindOfTheRowAcrossReopenAndOverwrites) {
    testsupport::TempDir dir("pr-kind");
    auto fill = [](engine::IPrefs& s) {
        // Zero and empty values must still count as rows with a kind, not as missing keys.
        s.SetInt("i", 0);
        s.SetFloat("f", 0.0f);
        s.SetString("s", "");
        s.SetString("turned", "text first");
        s.SetInt("turned", 3);
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
    };
    auto check = [](engine::IPrefs& s, const char* backend) {
        SCOPED_TRACE(backend);
        EXPECT_EQ(s.KindOf("i"), PrefKind::Int);
        EXPECT_EQ(s.KindOf("f"), PrefKind::Float);
        EXPECT_EQ(s.KindOf("s"), PrefKind::String);
        // The last write decides: the text written first leaves no trace in the kind.
        EXPECT_EQ(s.KindOf("turned"), PrefKind::Int);
        EXPECT_EQ(s.KindOf("gone"), std::nullopt);
        EXPECT_EQ(s.KindOf("never"), std::nullopt);
    };
    engine::MemoryPrefs memory;
    fill(memory);
    check(memory, "memory");
    // Put plants an unreadable row directly, the counterpart of the 'bool' row inserted into the
    // database below.
    memory.Put("odd", engine::MemoryPrefs::Unreadable{"test"});
    EXPECT_EQ(memory.KindOf("odd"), PrefKind::Unreadable);

    { engine::SqlitePrefs sqlite(dir.path()); fill(sqlite); }
    // A row another program wrote with a kind of its own.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs(key, kind, value) VALUES('odd', 'bool', 1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    engine::SqlitePrefs reopened(dir.path());
    check(reopened, "sqlite");
    EXPECT_EQ(reopened.KindOf("odd"), PrefKind::Unreadable);
}
