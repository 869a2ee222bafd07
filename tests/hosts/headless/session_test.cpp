// The driver's line protocol on a loopback port: in process, and through the executable
// in both hosts.
#include "engine/core/Engine.h"
#include "hosts/DemoScene.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Session.h"

#include "support/TempDir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

int Connect(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Everything up to a newline (without it), or what came before the peer closed.
std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

std::string Say(int fd, const std::string& command) {
    std::string l = command + "\n";
    if (write(fd, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "(write failed)";
    return ReadLine(fd);
}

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
        // The first has left: the next one is served, and the game has gone on as it was.
        int c = -1;
        for (int tries = 0; tries < 100 && c < 0; ++tries) c = Connect(listener.port());
        second.push_back(Say(c, "expect text name:Counter \"Taps: 1\""));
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
    int fd = Connect(port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Say(fd, "waitfor click:OnClick_Add"), "ok");
    EXPECT_EQ(Say(fd, "tap click:OnClick_Add"), "ok");
    EXPECT_EQ(Say(fd, "expect text name:Counter \"Taps: 1\""), "ok");
    EXPECT_EQ(Say(fd, "expect pref Demo.Count 1"), "ok");
    EXPECT_EQ(Say(fd, "quit"), "ok");
    close(fd);
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
