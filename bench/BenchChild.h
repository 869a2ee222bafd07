#pragma once
// Window benchmarks time child processes from spawn to the "present_ns N" line the child
// prints once its first frame is on screen (N on the same monotonic clock).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace benchchild {

inline int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct ChildResult {
    bool ok = false;         // exited with 0
    bool presented = false;  // printed "present_ns"
    double startMs = 0;      // spawn to "present_ns"
    std::string out;
    // The number after `key` in the child's output.
    std::optional<double> Value(const char* key) const {
        const std::string k = std::string(key) + " ";
        const auto at = out.find(k);
        if (at == std::string::npos) return std::nullopt;
        return std::strtod(out.c_str() + at + k.size(), nullptr);
    }
};

// Runs args[0] with its standard output captured; `program` names the caller in errors.
inline ChildResult Spawn(const std::vector<std::string>& args, const char* program) {
    ChildResult r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int64_t t0 = MonotonicNs();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "%s: cannot start %s: %s\n", program, argv[0], std::strerror(rc));
        return r;
    }
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const auto at = r.out.find("present_ns ");
    if (at != std::string::npos) {
        r.presented = true;
        r.startMs = static_cast<double>(std::strtoll(r.out.c_str() + at + 11, nullptr, 10) - t0) / 1e6;
    }
    return r;
}

}  // namespace benchchild
