#include "engine/store/SqlitePrefs.h"

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// Long enough to ride out another connection's commit, short enough that a second game
// process holding the file shows up as an error instead of a frozen frame.
constexpr int kBusyTimeoutMs = 250;

// In WAL mode NORMAL skips the fsync per commit: a commit is in the WAL file (the kernel's page
// cache) before the call returns, so it survives the process being killed, which is the loss we
// guard against; only a power cut or kernel crash can drop the last commits, and the file stays
// consistent even then. FULL costs an fsync per write (milliseconds on a phone's flash).
constexpr const char* kSynchronous = "PRAGMA synchronous=NORMAL";

// SQLite's own default threshold: the log is copied back once it holds this many pages.
constexpr int kCheckpointPages = 1000;
// The log can only start afresh once every frame is copied back, and a writer that never
// pauses leaves the background copy no moment to catch up; at this size the writer copies
// the rest itself, so the log stays bounded.
constexpr int kWriterCheckpointPages = 2 * kCheckpointPages;

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "integer";
        case SQLITE_FLOAT: return "real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "blob";
        default: return "null";
    }
}

std::string ColumnString(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    int bytes = sqlite3_column_bytes(stmt, col);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// Reads one stored value under its declared kind; anything else is kept as unreadable.
MemoryPrefs::Value ReadValue(sqlite3_stmt* stmt, const std::string& kind, int col) {
    int type = sqlite3_column_type(stmt, col);
    auto wrongType = [&] {
        return MemoryPrefs::Unreadable{fmt::format("kind {} with a {} value", kind, TypeName(type))};
    };
    if (kind == "int") {
        if (type != SQLITE_INTEGER) return wrongType();
        sqlite3_int64 v = sqlite3_column_int64(stmt, col);
        if (v < INT_MIN || v > INT_MAX)
            return MemoryPrefs::Unreadable{fmt::format("kind int with out-of-range value {}", v)};
        return static_cast<int>(v);
    }
    if (kind == "float") {
        if (type != SQLITE_FLOAT) return wrongType();
        double v = sqlite3_column_double(stmt, col);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX)
            return MemoryPrefs::Unreadable{fmt::format("kind float with out-of-range value {}", v)};
        return static_cast<float>(v);
    }
    if (kind == "string") {
        if (type != SQLITE_TEXT) return wrongType();
        return ColumnString(stmt, col);
    }
    return MemoryPrefs::Unreadable{fmt::format("unknown kind '{}'", kind)};
}

}  // namespace

// Copies the write-ahead log back into the database on a thread of its own, through a
// connection of its own, when the writer says the log has grown. PASSIVE: it never waits
// for the writer and the writer never waits for it. Thread and connection come with the
// first request: a store opened and closed without filling the log pays for neither.
class SqlitePrefs::Checkpointer {
public:
    explicit Checkpointer(std::filesystem::path file) : _file(std::move(file)) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        if (_thread.joinable()) _thread.join();
    }
    // The writer's thread. Starts copying the log back unless that is already going on:
    // then this is one atomic operation, no system call.
    void Request() {
        if (_busy.exchange(true, std::memory_order_acq_rel)) return;
        {
            std::lock_guard lock(_mutex);
            _wanted = true;
        }
        if (!_thread.joinable()) {
            try {
                _thread = std::thread([this] { Run(); });
            } catch (const std::system_error& e) {
                GiveUp(e.what());
                return;
            }
        }
        _wake.notify_one();
    }

private:
    // _busy stays set, so no request comes again: the writer's own checkpoint
    // (kWriterCheckpointPages) does the copies.
    void GiveUp(const std::string& why) const {
        Log::Warningf("prefs: no background checkpoint for {} ({}); writes copy the log back themselves",
                      _file.string(), why);
    }
    // One copy per request. Rounds repeated while the writer goes on would only contend with
    // it: a writer that never pauses finishes the copy itself (see kWriterCheckpointPages).
    void Run() {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(_file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        std::unique_ptr<sqlite3, CloseDb> db(raw);
        if (rc != SQLITE_OK) {
            GiveUp(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
            return;
        }
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || _wanted; });
            if (_stop) return;
            _wanted = false;
            lock.unlock();
            int result = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // Busy only means the writer is finishing a copy itself.
            if (result != SQLITE_OK && result != SQLITE_BUSY)
                Log::Warningf("prefs: background checkpoint failed: {}", sqlite3_errmsg(db.get()));
            _busy.store(false, std::memory_order_release);
            lock.lock();
        }
    }

    const std::filesystem::path _file;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _wanted = false;
    bool _stop = false;
    std::atomic<bool> _busy{false};
    std::thread _thread;  // last: started once everything it uses exists
};

void SqlitePrefs::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePrefs::FinalizeStmt::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqlitePrefs::SqlitePrefs(std::filesystem::path dataDir) {
    std::error_code ec;
    _path = std::filesystem::absolute(dataDir / "prefs.sqlite3", ec);
    if (ec) _path = dataDir / "prefs.sqlite3";
    if (!dataDir.empty()) {
        std::filesystem::create_directories(dataDir, ec);
        if (ec) OpenFailed(fmt::format("cannot create directory {}: {}", dataDir.string(), ec.message()));
    }

    // A file that is there is judged through a read-only connection first: switching it to
    // WAL or creating the table would already change a file that is then refused.
    std::error_code existsEc;
    if (std::filesystem::exists(std::filesystem::symlink_status(_path, existsEc))) {
        if (!std::filesystem::is_regular_file(_path, existsEc))
            OpenFailed("unable to open database file: it is not a regular file");
        Connect(SQLITE_OPEN_READONLY);
        CheckIntegrity();
        CheckSchema();
        _db.reset();
    } else {
        // Made here so that it is private from the start; SQLite gives its log files the
        // mode of the database file.
        const int fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_db_readonly(_db.get(), "main") == 1) OpenFailed("the file is read-only");
    if (Query("PRAGMA journal_mode=WAL") != "wal") OpenFailed("cannot switch the file to WAL mode");
    Exec(kSynchronous);
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)");
    // Taking the write lock here turns a file held by another writer into an error at open,
    // not a surprise at the first Set.
    Exec("BEGIN IMMEDIATE");
    Load();
    Exec("COMMIT");

    _upsert = Prepare(
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM prefs");
    StartCheckpointer();
}

void SqlitePrefs::StartCheckpointer() {
    // Without threads, SQLite's own checkpoint in the write that fills the log does the copy.
    if constexpr (!kThreadsAvailable) return;
    _checkpointer = std::make_unique<Checkpointer>(_path);
    // The hook replaces SQLite's automatic checkpoint, which would copy the whole log back
    // inside a write: the background copies the first share, once per filling of the log.
    sqlite3_wal_hook(
        _db.get(),
        [](void* arg, sqlite3* db, const char*, int pages) {
            auto* self = static_cast<SqlitePrefs*>(arg);
            if (pages < kCheckpointPages) {
                self->_checkpointAsked = false;  // the log started afresh
            } else if (pages >= kWriterCheckpointPages) {
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            } else if (!self->_checkpointAsked) {
                self->_checkpointAsked = true;
                self->_checkpointer->Request();
            }
            return SQLITE_OK;
        },
        this);
}

SqlitePrefs::~SqlitePrefs() = default;

void SqlitePrefs::Connect(int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(_path.c_str(), &raw, flags, nullptr);
    _db.reset(raw);
    if (rc != SQLITE_OK) OpenFailed(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(_db.get(), kBusyTimeoutMs);
}

void SqlitePrefs::CheckSchema() {
    Stmt kind = Prepare("SELECT type FROM sqlite_master WHERE name = 'prefs'");
    int rc = sqlite3_step(kind.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) OpenFailed(sqlite3_errmsg(_db.get()));
    if (rc == SQLITE_DONE) {
        // Another program's database: the game does not move into it. An empty one is ours to fill.
        if (Query("SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'") != "0")
            OpenFailed("the file holds another program's tables and no prefs table");
        return;
    }
    if (ColumnString(kind.get(), 0) != "table") OpenFailed("prefs is a " + ColumnString(kind.get(), 0) + ", not a table");

    // Exactly prefs(key PRIMARY KEY, kind, value): rows of any other shape cannot be read or written safely.
    Stmt columns = Prepare("SELECT name, pk FROM pragma_table_info('prefs')");
    std::string names;
    bool keyIsPrimary = false;
    int primaryColumns = 0;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        std::string name = ColumnString(columns.get(), 0);
        const int pk = sqlite3_column_int(columns.get(), 1);
        if (pk > 0) ++primaryColumns;
        if (name == "key" && pk > 0) keyIsPrimary = true;
        names += (names.empty() ? "" : ", ") + name;
    }
    if (rc != SQLITE_DONE) OpenFailed(sqlite3_errmsg(_db.get()));
    if (names != "key, kind, value")
        OpenFailed("the prefs table has columns (" + names + "), not (key, kind, value)");
    if (!keyIsPrimary || primaryColumns != 1) OpenFailed("the prefs table does not have key as its primary key");
}

void SqlitePrefs::OpenFailed(const std::string& why) const {
    throw StoreError(fmt::format("cannot open store {}: {}", _path.string(), why));
}

void SqlitePrefs::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(_db.get(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(_db.get());
        sqlite3_free(err);
        OpenFailed(why);
    }
}

std::string SqlitePrefs::Query(const char* sql) {
    Stmt stmt = Prepare(sql);
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) return ColumnString(stmt.get(), 0);
    if (rc != SQLITE_DONE) OpenFailed(sqlite3_errmsg(_db.get()));
    return {};
}

void SqlitePrefs::CheckIntegrity() {
    Stmt check = Prepare("PRAGMA quick_check(5)");
    std::string problems;
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        std::string line = ColumnString(check.get(), 0);
        if (line == "ok") continue;
        // One log line: the check reports several problems per row, newline-separated.
        for (char& ch : line)
            if (ch == '\n') ch = ';';
        if (!problems.empty()) problems += "; ";
        problems += line;
    }
    if (rc != SQLITE_DONE) OpenFailed(sqlite3_errmsg(_db.get()));
    if (!problems.empty()) OpenFailed("integrity check failed: " + problems);
}

void SqlitePrefs::Load() {
    Stmt select = Prepare("SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) {
            Log::Warningf("prefs: ignoring a row without a key in {}", _path.string());
            continue;
        }
        std::string key = ColumnString(select.get(), 0);
        std::string kind = sqlite3_column_type(select.get(), 1) == SQLITE_NULL ? "NULL" : ColumnString(select.get(), 1);
        _cache.Put(key, ReadValue(select.get(), kind, 2));
    }
    if (rc != SQLITE_DONE) OpenFailed(sqlite3_errmsg(_db.get()));
}

SqlitePrefs::Stmt SqlitePrefs::Prepare(const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
        OpenFailed(sqlite3_errmsg(_db.get()));
    return Stmt(raw);
}

void SqlitePrefs::BindKey(sqlite3_stmt* stmt, const std::string& key) {
    // The key outlives the step; SQLITE_STATIC spares a copy per write.
    if (sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
        WriteFailed(stmt, &key);
}

void SqlitePrefs::Commit(sqlite3_stmt* stmt, const std::string* key) {
    if (sqlite3_step(stmt) != SQLITE_DONE) WriteFailed(stmt, key);
    sqlite3_reset(stmt);
}

void SqlitePrefs::WriteFailed(sqlite3_stmt* stmt, const std::string* key) const {
    // The message is read before the reset so that it names this failure.
    std::string why = sqlite3_errmsg(_db.get());
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    std::string msg = key ? fmt::format("cannot write key '{}' to store {}: {}", *key, _path.string(), why)
                          : fmt::format("cannot delete all keys in store {}: {}", _path.string(), why);
    Log::Error(msg);
    throw StoreError(msg);
}

int SqlitePrefs::GetInt(const std::string& key, int def) { return _cache.GetInt(key, def); }
float SqlitePrefs::GetFloat(const std::string& key, float def) { return _cache.GetFloat(key, def); }
std::string SqlitePrefs::GetString(const std::string& key, const std::string& def) {
    return _cache.GetString(key, def);
}
bool SqlitePrefs::HasKey(const std::string& key) { return _cache.HasKey(key); }

std::optional<PrefKind> SqlitePrefs::KindOf(const std::string& key) { return _cache.KindOf(key); }

void SqlitePrefs::SetInt(const std::string& key, int value) {
    sqlite3_stmt* s = _upsert.get();
    BindKey(s, key);
    sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_int64(s, 3, value);
    Commit(s, &key);
    _cache.SetInt(key, value);
}

void SqlitePrefs::SetFloat(const std::string& key, float value) {
    MemoryPrefs::CheckStorable(key, value);
    sqlite3_stmt* s = _upsert.get();
    BindKey(s, key);
    sqlite3_bind_text(s, 2, "float", 5, SQLITE_STATIC);
    sqlite3_bind_double(s, 3, static_cast<double>(value));
    Commit(s, &key);
    _cache.SetFloat(key, value);
}

void SqlitePrefs::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* s = _upsert.get();
    BindKey(s, key);
    sqlite3_bind_text(s, 2, "string", 6, SQLITE_STATIC);
    if (sqlite3_bind_text64(s, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
        WriteFailed(s, &key);
    Commit(s, &key);
    _cache.SetString(key, value);
}

void SqlitePrefs::DeleteKey(const std::string& key) {
    BindKey(_delete.get(), key);
    Commit(_delete.get(), &key);
    _cache.DeleteKey(key);
}

void SqlitePrefs::DeleteAll() {
    Commit(_deleteAll.get(), nullptr);
    _cache.DeleteAll();
}

}  // namespace engine
