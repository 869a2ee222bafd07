// The whole game, headless, with the region lookup and the remote configuration pointed at a
// misbehaving server: start-up still passes the splash to the start screen.
#include "NetFaults.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char* kScript =
    "tap click:ApplyPolicy\n"
    "wait 0.5\n"
    "tap click:NoConsent\n"
    "waitfor scene StartScreen 30\n"
    "expect scene StartScreen\n"
    "quit\n";

// One game on a folder of its own; its output goes to a file.
class Game {
public:
    Game(const std::string& name, const nlohmann::json& region, const nlohmann::json& remote) : _dir("pr-net-game") {
        const auto res = _dir.path() / "resources";
        std::filesystem::create_directory(res);
        std::ofstream(res / "Region Lookup Settings.json") << region.dump();
        std::ofstream(res / "Remote Config Settings.json") << remote.dump();
        std::ofstream(_dir.path() / "script.txt") << kScript;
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
        _name = name;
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

private:
    testsupport::TempDir _dir;
    std::string _log, _name;
    pid_t _pid = 0;
};

TEST(StartupUnderNetworkFaults, TheSplashReachesTheStartScreenWhateverTheServersDo) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    nettest::FaultSet region("<script>google.kHL='ru';</script>");
    nettest::FaultSet remote(nlohmann::json{{"AB_portal_riddles_v1_0_0", "control"}}.dump());
    const auto regionFaults = region.All();
    const auto remoteFaults = remote.All();

    // All at once, so the set costs about one start-up and two time-outs.
    std::vector<std::unique_ptr<Game>> games;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < regionFaults.size(); ++i) {
        // The game trusts the system's store only, so the downgrade case fails at the certificate.
        games.push_back(std::make_unique<Game>(regionFaults[i].name,
                                               nlohmann::json{{"PageAddress", regionFaults[i].url}, {"TimeoutSeconds", 1}},
                                               nlohmann::json{{"url", remoteFaults[i].url}, {"timeoutSeconds", 1}}));
    }
    for (auto& game : games) {
        SCOPED_TRACE(game->name());
        const int status = game->Wait(start + std::chrono::seconds(60));
        const std::string out = game->Output();
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("[Location] default"), std::string::npos) << out;
        EXPECT_NE(out.find("[IRemote] Remote Fetched! default"), std::string::npos) << out;
        EXPECT_NE(out.find("scene \"StartScreen\" loading"), std::string::npos) << out;
    }
}

}  // namespace
