// The game killed outright between two solved quests: what it stored before the kill is
// what the next start finds.
#include "support/LineClient.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

// Plays the game over its loopback port until the second quest is current, kills the process with
// no chance to shut down, then starts it again on the same data directory. Game spawns the
// process, finds the port in its standard error and keeps that pipe read. The energy taken from
// the first run's dump is written into a script for the second run, whose exit status tells
// whether the stored values were found.
extern char** environ;

namespace {

using testsupport::Connect;
using testsupport::ReadLine;
using testsupport::Say;

// The game process with its standard error on a pipe; killed at the end of the scope.
struct Game {
    pid_t pid = 0;
    int err = -1;
    std::thread drain;

    // A failed pipe or spawn leaves pid at 0, which the test asserts on before going further.
    // O_CLOEXEC keeps both original pipe ends out of the game; only the copy made by adddup2
    // survives there, as its standard error.
    explicit Game(std::vector<std::string> args) {
        int p[2];
        if (pipe2(p, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, p[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must not change or go away until
        // posix_spawn has returned.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&fa);
        // With the parent's write end closed, only the game's side holds the pipe open, so a
        // reader sees the end once the game is gone.
        close(p[1]);
        err = p[0];
    }
    // The port the game announces on standard error; the rest of its log is drained so a
    // full pipe never stalls it.
    uint16_t Port(std::string& log) {
        const std::regex announce("driver listening on 127\\.0\\.0\\.1:([0-9]+)");
        uint16_t port = 0;
        for (int i = 0; i < 400 && !port; ++i) {
            std::string line = ReadLine(err);
            log += line + "\n";
            std::smatch m;
            if (std::regex_search(line, m, announce)) port = static_cast<uint16_t>(std::stoi(m[1]));
            if (line.empty()) break;
        }
        // The thread gets its own copy of the descriptor and runs until read reports the end or an
        // error, so it lasts as long as the game keeps its standard error open.
        drain = std::thread([fd = err] {
            char chunk[4096];
            while (read(fd, chunk, sizeof chunk) > 0) {
            }
        });
        return port;
    }
    // The order matters: the drain thread ends only when the pipe does, so the game dies before
    // the join, and the descriptor is closed after it so that no read is still using it. Resetting
    // pid and err makes a second call harmless, as when the destructor follows an explicit Kill.
    // Returns the wait status, or 0 if no process was left.
    int Kill() {
        int status = 0;
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = 0;
        }
        if (drain.joinable()) drain.join();
        if (err >= 0) close(err);
        err = -1;
        return status;
    }
    ~Game() { Kill(); }
};

}  // namespace

TEST(KilledGame, KeepsTheSolvedQuestAndTheChargeStoredBeforeTheKill) {
    const char* bin = std::getenv("PR_BINARY_DIR");
    const char* src = std::getenv("PR_SOURCE_DIR");
    ASSERT_TRUE(bin && src);
    // The last argument 0 keeps a driver already chosen in the environment; the game inherits the
    // result through environ.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testsupport::TempDir dir("pr-kill");
    const std::string exe = std::string(bin) + "/hosts/portal-riddles";
    const std::string data = (dir.path() / "data").string();
    // Both runs share these arguments; the common data directory is what carries the progress from
    // one to the other.
    const std::vector<std::string> common = {exe,    "--headless", "--resources", std::string(src) + "/tests/scenarios/resources",
                                             "--lang", "en",        "--now",       "2026-12-23T10:00:00",
                                             "--data-dir", data};

    std::string energy;
    {
        auto args = common;
        args.insert(args.end(), {"--listen", "0"});
        Game game(args);
        ASSERT_GT(game.pid, 0);
        std::string log;
        const uint16_t port = game.Port(log);
        ASSERT_NE(port, 0) << log;
        int fd = Connect(port);
        ASSERT_GE(fd, 0);
        // The first quest as the tutorial leads through it; the second becomes current.
        for (const char* line :
             {"tap click:ApplyPolicy", "wait 0.5", "tap click:Consent", "waitfor click:OnClick_Play",
              "tap click:OnClick_Play", "waitfor scene Game", "wait 0.5", "tap click:onClick_OpenCurrentTaskInfo",
              "wait 0.5", "tap click:OnClick_CloseTutorWindow", "wait 0.5", "press name:Canvas/Game/UpPortal",
              "wait 1", "release", "tap quest:Click_Elephant", "waitfor click:OnClick_Done_Next",
              "tap click:OnClick_Done_Next", "wait 0.5", "expect quest Trigger_Tutor"})
            ASSERT_EQ(Say(fd, line), "ok") << line;
        const std::string dump = Say(fd, "dump");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(dump, m, std::regex("\"energy\":([0-9]+)"))) << dump;
        energy = m[1];
        // SIGKILL cannot be caught, so nothing can be saved on the way out: the second run finds
        // only what was already written.
        const int status = game.Kill();
        close(fd);
        // Rules out a game that had ended by itself before the signal came.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    ASSERT_LT(std::stoi(energy), 15) << "opening the portal used no charge, so the check below proves nothing";

    // The store is read at the very first frame, before the play screen could change it.
    const std::string script = (dir.path() / "after.txt").string();
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts. An energy of 12 in the dump becomes "expect pref EnergySaveKey 12".
    std::ofstream(script) << "frames 1\n"
                          << "expect pref SaveKey_IsDone37 1\n"
                          << "expect pref EnergySaveKey " << energy << "\n"
                          << "waitfor click:OnClick_Play\n"
                          << "tap click:OnClick_Play\n"
                          << "waitfor scene Game\n"
                          << "wait 0.5\n"
                          << "expect quest Trigger_Tutor\n";
    auto args = common;
    args.insert(args.end(), {"--script", script});
    Game again(args);
    ASSERT_GT(again.pid, 0);
    std::string log;
    char chunk[4096];
    // Port is not called in this run, so no thread drains the pipe; this loop does, and ends when
    // the game closes its standard error.
    for (ssize_t n; (n = read(again.err, chunk, sizeof chunk)) > 0;) log.append(chunk, static_cast<size_t>(n));
    int status = 0;
    ASSERT_EQ(waitpid(again.pid, &status, 0), again.pid);
    // The process is already reaped, and its number may be reused; the destructor must not signal
    // it.
    again.pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
}
