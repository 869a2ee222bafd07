// The loopback driver serves only the user running the game: a client of another account
// is refused and the game's own user is still served after it.
#include "hosts/headless/Session.h"

#include "support/LineClient.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

// Forks a child that gives up root, connects and compares the line it receives with the refusal,
// while the parent keeps polling the listener. Once the child has been reaped, a thread of the
// test process, still under the original user, sends a command that must come through. The child
// reports only by exit code: 0 for the expected text, 1 for other text, 2 if it could not change
// user.
TEST(LoopbackPeer, AClientOfAnotherUserIsRefusedAndTheOwnerIsServed) {
    if (::geteuid() != 0) GTEST_SKIP() << "connecting as another user needs root";
    hosts::LoopbackListener listener(0);
    const uint16_t port = listener.port();
    const std::string refusal = "error: only the user running the game may drive it";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe calls here: the test process has threads.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        int fd = testsupport::Connect(port);
        char buf[128] = {};
        size_t got = 0;
        // Reads a byte at a time up to the newline or the end; at most 127 bytes are kept, leaving
        // room for the terminator.
        while (got + 1 < sizeof buf) {
            ssize_t n = ::read(fd, buf + got, 1);
            if (n <= 0 || buf[got] == '\n') break;
            ++got;
        }
        buf[got] = '\0';
        ::_exit(std::strcmp(buf, refusal.c_str()) == 0 ? 0 : 1);
    }
    int status = 0;
    bool exited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // WNOHANG keeps the wait from blocking, so the listener gets its turns while the child is
    // still talking to it.
    while (!exited && std::chrono::steady_clock::now() < deadline) {
        exited = ::waitpid(child, &status, WNOHANG) == child;
        if (!exited) {
            EXPECT_EQ(listener.Next(20), std::nullopt) << "the other user's line reached the driver";
        }
    }
    if (!exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(exited) << "the other user's connection was held open, not refused";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user was not told it was refused";

    std::optional<std::string> line;
    std::thread owner([&] {
        int fd = testsupport::Connect(port);
        (void)!::write(fd, "frames 1\n", 9);
        testsupport::ReadLine(fd);
        ::close(fd);
    });
    for (int i = 0; i < 500 && !line; ++i) line = listener.Next(20);
    // The owner thread is waiting in ReadLine, so the answer has to go out before the join.
    listener.Answer("ok");
    owner.join();
    EXPECT_EQ(line, "frames 1");
}
