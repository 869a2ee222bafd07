#pragma once
// The store on disk: one SQLite file, prefs.sqlite3, in the player's data directory.
#include "engine/store/MemoryPrefs.h"
#include "engine/store/Prefs.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Main thread only. Every row is loaded at open and reads are served from memory;
// every Set and Delete is committed before it returns, or throws StoreError and changes nothing.
// The write-ahead log is copied back into the file by a thread of the store's own, so no
// write waits for that copy.
class SqlitePrefs : public IPrefs {
public:
    // Opens or creates dataDir/prefs.sqlite3 and loads it. Throws StoreError naming the file
    // when it is corrupt, locked by another writer or unreadable; such a file is left untouched.
    explicit SqlitePrefs(std::filesystem::path dataDir);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0.0f) override;
    std::string GetString(const std::string& key, const std::string& def = "") override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    std::optional<PrefKind> KindOf(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // The database file this store reads and writes.
    const std::filesystem::path& Path() const { return _path; }

private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStmt {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

    [[noreturn]] void OpenFailed(const std::string& why) const;
    // Opens _db on _path with the given sqlite3_open_v2 flags.
    void Connect(int flags);
    // Refuses a file whose prefs is not our table, or that holds only other programs' tables.
    void CheckSchema();
    // Moves WAL checkpoints off the writing thread; without it SQLite's own stay on.
    void StartCheckpointer();
    void Exec(const char* sql);
    std::string Query(const char* sql);
    void CheckIntegrity();
    void Load();
    Stmt Prepare(const char* sql);
    void BindKey(sqlite3_stmt* stmt, const std::string& key);
    // key is null for a statement over every key.
    void Commit(sqlite3_stmt* stmt, const std::string* key);
    [[noreturn]] void WriteFailed(sqlite3_stmt* stmt, const std::string* key) const;

    std::filesystem::path _path;
    std::unique_ptr<sqlite3, CloseDb> _db;  // declared first: closed after the statements
    Stmt _upsert;
    Stmt _delete;
    Stmt _deleteAll;
    MemoryPrefs _cache;
    bool _checkpointAsked = false;  // the background copy was asked for since the log started afresh
    class Checkpointer;
    std::unique_ptr<Checkpointer> _checkpointer;  // last: stopped before the connection closes
};

}  // namespace engine
