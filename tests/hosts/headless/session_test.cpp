// The driver's line protocol on a loopback port: in process, and through the executable
// in both hosts.
#include "engine/core/Engine.h"
#include "hosts/DemoScene.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Session.h"

#include "support/LineClient.h"
#include "support/TempDir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using testsupport::Connect;
using testsupport::ReadLine;
using testsupport::Say;

}  // namespace

TEST(LoopbackSession, OneClientAtATimeHoldsAConversationWithTheGame) {
    engine::Engine engine;
    hosts::RegisterDemoScene(engine);
    engine.LoadSceneNow("Demo");
    hosts::Driver driver(engine, hosts::DriverOptions{});
    hosts::LoopbackListener listener(0);
    ASSERT_NE(listener.port(), 0);

    std::vector<std::string> first, second;
    std::string refused;
    std::thread clients([&] {
        int a = Connect(listener.port());
        first.push_back(Say(a, "tap click:OnClick_Add"));
        // While the first is connected, another is told so and closed.
        int b = Connect(listener.port());
        refused = ReadLine(b);
        first.push_back(ReadLine(b).empty() ? "closed" : "still open");
        close(b);
        first.push_back(Say(a, "fly away"));
        first.push_back(Say(a, "expect text name:Counter \"Taps: 1\""));
        close(a);
        // The first has left: the next one is served (once the game has seen it go), and
        // the game has gone on as it was.
        const std::string busy = "error: another client is connected; one at a time";
        int c = -1;
        std::string answer = busy;
        for (int tries = 0; tries < 1000 && answer == busy; ++tries) {
            if (c >= 0) close(c);
            c = Connect(listener.port());
            answer = Say(c, "expect text name:Counter \"Taps: 1\"");
        }
        second.push_back(answer);
        second.push_back(Say(c, "quit"));
        close(c);
    });
    const int rc = hosts::RunSession(driver, listener);
    clients.join();
    EXPECT_EQ(rc, 1) << "a command failed on the way";
    EXPECT_EQ(first, (std::vector<std::string>{"ok", "closed", "error: unknown command \"fly\"", "ok"}));
    EXPECT_EQ(refused, "error: another client is connected; one at a time");
    EXPECT_EQ(second, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_TRUE(engine.quitRequested());
}

TEST(LoopbackSession, AnEndlessLineClosesThatClientAndTheGameGoesOn) {
    engine::Engine engine;
    hosts::RegisterDemoScene(engine);
    engine.LoadSceneNow("Demo");
    hosts::Driver driver(engine, hosts::DriverOptions{});
    hosts::LoopbackListener listener(0);
    std::string answer, next;
    std::thread clients([&] {
        int a = Connect(listener.port());
        // One byte over the limit and no newline; all of it is read, so the close is clean.
        const std::string flood((1 << 20) + 1, 'x');
        for (size_t done = 0; done < flood.size();) {
            ssize_t n = send(a, flood.data() + done, flood.size() - done, MSG_NOSIGNAL);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        answer = ReadLine(a);
        close(a);
        int b = Connect(listener.port());
        next = Say(b, "quit");
        close(b);
    });
    hosts::RunSession(driver, listener);
    clients.join();
    EXPECT_EQ(answer, "error: line longer than 1048576 bytes; closing");
    EXPECT_EQ(next, "ok");
}

// The executable with --listen 0, headless and in a window: reads the port it names on
// standard error, drives the demo and quits it.
class ListenProcess : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Hosts, ListenProcess, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "headless" : "window"; });

TEST_P(ListenProcess, TheRunningGameIsDrivenOverLoopbackAndEndsOnQuit) {
    const char* bin = std::getenv("PR_BINARY_DIR");
    ASSERT_TRUE(bin);
    const std::string exe = std::string(bin) + "/hosts/portal-riddles";
    testsupport::TempDir dir("pr-listen");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    int err[2];
    ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string data = (dir.path() / "data").string();
    std::vector<std::string> args = {exe, "--demo", "--listen", "0", "--data-dir", data};
    if (GetParam()) args.push_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    close(err[1]);
    // A failed assertion must not leave the game listening: it would hold the test's output
    // open and the run would wait for it for ever.
    struct Reaper {
        pid_t& pid;
        ~Reaper() {
            if (pid <= 0) return;
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } reaper{pid};

    // Log lines come first; the port line names where to connect.
    uint16_t port = 0;
    const std::regex announce("driver listening on 127\\.0\\.0\\.1:([0-9]+)");
    std::string log;
    for (int i = 0; i < 200 && !port; ++i) {
        std::string line = ReadLine(err[0]);
        log += line + "\n";
        std::smatch m;
        if (std::regex_search(line, m, announce)) port = static_cast<uint16_t>(std::stoi(m[1]));
        if (line.empty()) break;
    }
    ASSERT_NE(port, 0) << log;
    // Keep reading its log, so a full pipe never stalls the game mid-conversation.
    std::thread drain([fd = err[0]] {
        char chunk[4096];
        while (read(fd, chunk, sizeof chunk) > 0) {
        }
    });
    struct Joiner {
        std::thread& t;
        ~Joiner() {
            if (t.joinable()) t.join();
        }
    } joiner{drain};
    int fd = Connect(port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Say(fd, "waitfor click:OnClick_Add"), "ok");
    EXPECT_EQ(Say(fd, "tap click:OnClick_Add"), "ok");
    EXPECT_EQ(Say(fd, "expect text name:Counter \"Taps: 1\""), "ok");
    EXPECT_EQ(Say(fd, "expect pref Demo.Count 1"), "ok");
    EXPECT_EQ(Say(fd, "quit"), "ok");
    close(fd);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    pid = 0;
    drain.join();
    close(err[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(FdSourceTest, HandsOutWholeLinesWithoutBlockingAndTheLastOneAtTheEnd) {
    int p[2];
    ASSERT_EQ(pipe2(p, O_CLOEXEC), 0);
    std::ostringstream answers;
    hosts::FdSource source(p[0], answers);
    EXPECT_EQ(source.Next(0), std::nullopt);
    EXPECT_FALSE(source.ended());
    ASSERT_EQ(write(p[1], "tap 1,", 6), 6);
    EXPECT_EQ(source.Next(0), std::nullopt) << "half a line waits for the rest";
    ASSERT_EQ(write(p[1], "2\nwait 1\ndump", 13), 13);
    EXPECT_EQ(source.Next(0), "tap 1,2");
    EXPECT_EQ(source.Next(0), "wait 1");
    EXPECT_EQ(source.Next(0), std::nullopt);
    close(p[1]);
    EXPECT_EQ(source.Next(0), "dump");
    EXPECT_EQ(source.Next(0), std::nullopt);
    EXPECT_TRUE(source.ended());
    close(p[0]);
}

namespace {

struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs the executable to its end with standard input from /dev/null.
RunResult RunGame(std::vector<std::string> args) {
    RunResult r;
    const char* bin = std::getenv("PR_BINARY_DIR");
    if (!bin) return r;
    args.insert(args.begin(), std::string(bin) + "/hosts/portal-riddles");
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&fa, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    close(err[1]);
    if (spawned != 0) return r;
    // Standard error first: the game's stdout answers are short and fit the pipe.
    char chunk[4096];
    for (ssize_t n; (n = read(err[0], chunk, sizeof chunk)) > 0;) r.err.append(chunk, static_cast<size_t>(n));
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) r.out.append(chunk, static_cast<size_t>(n));
    close(out[0]);
    close(err[0]);
    waitpid(pid, &r.status, 0);
    return r;
}

}  // namespace

// A script file, headless and in a window: its answers on standard output, the app told to
// quit at its end, and the first error ending the run with the line that failed.
class ScriptProcess : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(Hosts, ScriptProcess, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "headless" : "window"; });

TEST_P(ScriptProcess, RunsToTheEndOrToTheFirstErrorAndQuitsTheApp) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testsupport::TempDir dir("pr-script");
    const std::string good = (dir.path() / "good.txt").string(), bad = (dir.path() / "bad.txt").string();
    std::ofstream(good) << "tap click:OnClick_Add\nexpect pref Demo.Count 1\n";
    std::ofstream(bad) << "tap click:OnClick_Add\nexpect pref Demo.Count 5\ntap click:OnClick_Add\n";
    std::vector<std::string> common = {"--demo", "--data-dir", (dir.path() / "data").string(), "--script"};
    if (GetParam()) common.insert(common.begin(), "--headless");

    auto args = common;
    args.push_back(good);
    RunResult r = RunGame(args);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status << r.err;
    EXPECT_EQ(r.out, "ok\nok\n");
    EXPECT_NE(r.err.find("application quits"), std::string::npos) << r.err;

    args = common;
    args.push_back(bad);
    r = RunGame(args);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1) << r.status << r.err;
    EXPECT_EQ(r.out, "ok\nerror: expected pref Demo.Count = 5, got 2 (line 2: expect pref Demo.Count 5)\n");
}

TEST(ScriptInTheWindow, RunsInPresentedFramesSoTheFrameLimitEndsIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testsupport::TempDir dir("pr-window-script");
    const std::string script = (dir.path() / "long.txt").string();
    std::ofstream(script) << "wait 5\nexpect scene Demo\n";
    // The demo's clock presents a new picture every half second: the third presented frame
    // comes about a second in, in the middle of the wait, and ends the run there.
    RunResult r = RunGame({"--demo", "--frames", "3", "--data-dir", (dir.path() / "data").string(), "--script", script});
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status << r.err;
    EXPECT_EQ(r.out, "ok\n");
    EXPECT_NE(r.err.find("application quits"), std::string::npos) << r.err;
}
