// The desktop's address opener, run against a stand-in xdg-open on the search path: only
// web addresses reach it, as one argument that no shell reads, and it cannot write to our
// standard output (the driver's conversation may be there).
#include "engine/core/Device.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

TEST(UrlOpener, OnlyAWebAddressIsPassedAsOneUnreadArgumentAndOurOutputStaysClean) {
    testsupport::TempDir dir("pr-opener");
    const auto calls = dir.path() / "calls.txt";
    const auto done = dir.path() / "done";
    {
        std::ofstream fake(dir.path() / "xdg-open");
        fake << "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> '" << calls.string() << "'\necho noise\n: > '"
             << done.string() << "'\n";
    }
    ::chmod((dir.path() / "xdg-open").c_str(), 0700);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);

    // Our standard output goes into a pipe while the opener runs.
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC | O_NONBLOCK), 0);
    const int savedOut = ::dup(STDOUT_FILENO);
    ::dup2(out[1], STDOUT_FILENO);

    const std::string url = "https://example.org/a?q=$(touch${IFS}pwned)&b=`id`;c|d'e\"f";
    engine::SpawnUrlOpener("file:///etc/passwd");
    engine::SpawnUrlOpener("javascript:alert(1)");
    engine::SpawnUrlOpener(url);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    ::dup2(savedOut, STDOUT_FILENO);
    ::close(savedOut);
    ::close(out[1]);
    char buf[64];
    const ssize_t leaked = ::read(out[0], buf, sizeof buf);
    ::close(out[0]);
    setenv("PATH", savedPath.c_str(), 1);

    ASSERT_TRUE(std::filesystem::exists(done)) << "the opener never ran";
    std::stringstream got;
    got << std::ifstream(calls).rdbuf();
    EXPECT_EQ(got.str(), "1 " + url + "\n") << "refused addresses must not start it; the address is one argument";
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_LE(leaked, 0) << "the opener wrote to our standard output";
}
