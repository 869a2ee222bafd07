// The data folder: private to the user, held by one game at a time, never a shared default.
#include "support/TempDir.h"

#include "engine/store/SqlitePrefs.h"
#include "hosts/App.h"
#include "hosts/DataFolder.h"
#include "hosts/desktop/Screenshot.h"
#include "sdk/analytics/EventLog.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a link is described itself and not its target. A failed call gives 0, which
// matches none of the expected modes, so a missing file fails its check.
mode_t ModeOf(const fs::path& p) {
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// Sets an environment variable for one scope (unset when value is null).
class EnvVar {
public:
    // The old value is copied, because the pointer from getenv may no longer be valid after
    // setenv. The name is kept as a pointer and must outlive the object, as string literals do.
    EnvVar(const char* name, const char* value) : _name(name) {
        if (const char* v = std::getenv(name)) _old = v;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // An optional tells "was not set" from "was set to nothing", and each state is put back as it
    // was.
    ~EnvVar() {
        if (_old) ::setenv(_name, _old->c_str(), 1);
        else ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

// A directory is read in no fixed order; a sorted set lets two listings be compared directly.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST(DataFolderTest, TheFolderAndEveryFileInItArePrivateWhateverTheUmask) {
    testsupport::TempDir root("pr-datafolder");
    const fs::path dir = root.path() / "share" / "portal-riddles";
    // With a umask of 0 the system removes no permission bits, so 0600 and 0700 must come from the
    // modes the code sets itself. The umask belongs to the whole process and is put back after the
    // block.
    const mode_t old = ::umask(0);
    {
        hosts::DataFolder folder(dir);
        engine::SqlitePrefs store(dir);
        store.SetInt("coins", 1);
        sdk::EventLog log(dir, "events.jsonl");
        log.Append("{}");
        // Checked while the store is open, because SQLite normally removes the -wal and -shm files
        // when the last connection closes.
        for (const char* file : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", "events.jsonl", "lock"})
            EXPECT_EQ(ModeOf(dir / file), 0600u) << file;
    }
    ::umask(old);
    EXPECT_EQ(ModeOf(dir), 0700u);
    EXPECT_EQ(ModeOf(root.path() / "share"), 0700u) << "parents it makes are private too";

    // A folder left open to others by an older version is closed at the next start.
    fs::permissions(dir, fs::perms::all);
    { hosts::DataFolder again(dir); }
    EXPECT_EQ(ModeOf(dir), 0700u);
}

TEST(DataFolderTest, ASecondGameOnTheSameFolderIsRefusedAndChangesNothing) {
    testsupport::TempDir root("pr-datafolder");
    const fs::path dir = root.path() / "data";
    // Stays in scope to the end of the test, so each later attempt meets a folder that is held.
    hosts::DataFolder first(dir);
    {
        engine::SqlitePrefs store(dir);
        store.SetInt("taps", 5);
        // The folder is held, not the file: another program may still read the store.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = 'taps'", -1, &stmt, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(stmt, 0), 5);
        sqlite3_finalize(stmt);
        sqlite3_close(reader);
    }
    // Taken after the store has closed, so its passing -wal and -shm files do not blur the
    // comparison.
    const auto before = Listing(dir);

    try {
        // Both holders live in one process. A lock that belongs to the process, as fcntl record
        // locks do, would let the second one in.
        hosts::DataFolder second(dir);
        ADD_FAILURE() << "a second holder was let in";
    } catch (const hosts::DataFolderError& e) {
        EXPECT_EQ(std::string(e.what()), "the game is already running on the data folder \"" + dir.string() + "\"");
    }
    // The whole program stops before it opens the store.
    hosts::AppOptions o;
    o.dataDir = dir;
    o.headless = true;
    o.script = (root.path() / "script.txt").string();
    // A script that quits, so a start that got past the lock would end by itself.
    std::ofstream(o.script) << "quit\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(hosts::RunApp(o), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "portal-riddles: the game is already running on the data folder \"" + dir.string() + "\"\n");
    EXPECT_EQ(Listing(dir), before);
    // The lock belongs to DataFolder and not to the store, so SqlitePrefs still opens here while
    // first holds the folder.
    EXPECT_EQ(engine::SqlitePrefs(dir).GetInt("taps"), 5);
}

TEST(DataFolderTest, WithNoHomeAndNoXdgDataHomeThereIsNoDefaultFolder) {
    EnvVar home("HOME", nullptr), xdg("XDG_DATA_HOME", nullptr);
    EXPECT_THROW(hosts::DefaultDataDir(), hosts::DataFolderError);
    {
        // Leaving this block runs the destructors, which unset both variables again; the RunApp
        // call below depends on that.
        EnvVar set("HOME", "/home/player");
        EXPECT_EQ(hosts::DefaultDataDir(), fs::path("/home/player/.local/share/portal-riddles"));
        EnvVar data("XDG_DATA_HOME", "/data");
        // Both variables are set at this point, and XDG_DATA_HOME wins over HOME.
        EXPECT_EQ(hosts::DefaultDataDir(), fs::path("/data/portal-riddles"));
    }
    hosts::AppOptions o;
    o.headless = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(hosts::RunApp(o), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("neither HOME nor XDG_DATA_HOME is set"), std::string::npos);
}

TEST(ScreenshotFileTest, OnlyARegularFileIsReplacedAndNoLinkIsFollowed) {
    testsupport::TempDir dir("pr-shot");
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(image, nullptr);
    const fs::path target = dir.path() / "target.txt";
    std::ofstream(target) << "keep me";
    const fs::path link = dir.path() / "link.png";
    fs::create_symlink(target, link);
    const fs::path fifo = dir.path() / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // The pipe has no reader, so a plain open for writing would hang; it has to be refused by its
    // type. The folder stands for a path that exists but cannot hold a file.
    for (const fs::path& p : {link, fifo, dir.path()}) {
        SCOPED_TRACE(p.string());
        std::string error;
        EXPECT_FALSE(desktop::WritePng(p.string(), image, &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    // The link and the pipe must survive as such: moving a finished file over either name would
    // have replaced it.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_fifo(fifo));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");

    // A regular file is replaced, and nothing else is left beside it.
    const fs::path shot = dir.path() / "shot.png";
    std::ofstream(shot) << "old";
    std::string error;
    EXPECT_TRUE(desktop::WritePng(shot.string(), image, &error)) << error;
    // The old content is 3 bytes long, and a PNG's signature alone takes 8.
    EXPECT_GT(fs::file_size(shot), 3u);
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"target.txt", "link.png", "fifo.png", "shot.png"}));
    SDL_FreeSurface(image);
}
