#pragma once
// The game executable run headless on a fresh folder of its own, with settings records that
// override the packaged ones and a script; its output goes to a file.
#include "support/TempDir.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace nettest {

// Accepts the policy, declines the consent form and waits for the start screen.
inline const char* kToStartScreen =
    "tap click:ApplyPolicy\n"
    "wait 0.5\n"
    "tap click:NoConsent\n"
    "waitfor scene StartScreen 30\n"
    "expect scene StartScreen\n";

// One game on a folder of its own; its output goes to a file.
class Game {
public:
    Game(std::string name, const std::map<std::string, nlohmann::json>& records, const std::string& script)
        : _dir("pr-net-game"), _name(std::move(name)) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto res = _dir.path() / "resources";
        std::filesystem::create_directory(res);
        for (auto& [record, value] : records) std::ofstream(res / (record + ".json")) << value.dump();
        std::ofstream(_dir.path() / "script.txt") << script;
        _log = (_dir.path() / "out.txt").string();

        const char* bin = std::getenv("PR_BINARY_DIR");
        if (!bin) throw std::runtime_error("PR_BINARY_DIR is not set");
        std::vector<std::string> args = {std::string(bin) + "/hosts/portal-riddles",
                                         "--headless",
                                         "--lang",
                                         "en",
                                         "--now",
                                         "2026-12-23T10:00:00",
                                         "--resources",
                                         res.string(),
                                         "--data-dir",
                                         (_dir.path() / "data").string(),
                                         "--script",
                                         (_dir.path() / "script.txt").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, _log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&fa, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&_pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) _pid = 0;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Game() {
        if (_pid > 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The exit status, or -1 when the game was still running at the deadline (then killed).
    int Wait(std::chrono::steady_clock::time_point deadline) {
        if (_pid <= 0) return -1;
        int status = 0;
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        _pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Output() const {
        std::ifstream in(_log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    const std::string& name() const { return _name; }
    std::filesystem::path dataDir() const { return _dir.path() / "data"; }

private:
    testsupport::TempDir _dir;
    std::string _name, _log;
    pid_t _pid = 0;
};

}  // namespace nettest
