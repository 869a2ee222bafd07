// The walk-through script run by the headless game in virtual time, against a baseline in
// the same run: the same executable and settings running only the start-up to the start
// screen. Figures: wall time (median of 5, and as a share of the 5 s target) and the peak
// resident memory of the process (getrusage of the child).
//
// Usage: walkthrough_bench [GAME [SCRIPT]]; by default the game built next to this bench and
// the walk-through of the source tree it was built from.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kTargetMs = 5000;
constexpr int kRuns = 5;

struct Run {
    double wallMs = 0;
    long peakKb = 0;
};

// One run of the game on a fresh data folder; nullopt when it failed (its output is shown).
std::optional<Run> RunGame(const fs::path& game, const fs::path& script, const fs::path& scratch) {
    const fs::path data = scratch / "data";
    std::error_code ec;
    fs::remove_all(data, ec);
    const fs::path log = scratch / "run.log";
    std::vector<std::string> args = {game.string(),
                                     "--headless",
                                     "--resources",
                                     (fs::path(PR_SOURCE_DIR) / "tests/scenarios/resources").string(),
                                     "--lang",
                                     "en",
                                     "--now",
                                     "2026-12-23T10:00:00",
                                     "--data-dir",
                                     data.string(),
                                     "--script",
                                     script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        std::fprintf(stderr, "walkthrough_bench: cannot start %s\n", argv[0]);
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(log);
        std::string line, tail;
        while (std::getline(in, line))
            if (line.rfind("error", 0) == 0) tail += line + "\n";
        std::fprintf(stderr, "walkthrough_bench: %s failed (status %d)\n%s", script.c_str(), status, tail.c_str());
        return std::nullopt;
    }
    return Run{ms, usage.ru_maxrss};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path game = argc > 1 ? fs::path(argv[1]) : self.parent_path().parent_path() / "hosts" / "portal-riddles";
    const fs::path walk = argc > 2 ? fs::path(argv[2]) : fs::path(PR_SOURCE_DIR) / "tests/scenarios/walkthrough.txt";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path scratch = fs::temp_directory_path() / ("pr-walk-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        fs::create_directories(scratch / "rt");
        fs::permissions(scratch / "rt", fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (scratch / "rt").c_str(), 1);
    }
    // The baseline: privacy and consent answered, then the start screen.
    const fs::path start = scratch / "start.txt";
    std::ofstream(start) << "tap click:ApplyPolicy\nwait 0.5\ntap click:Consent\nwaitfor click:OnClick_Play\n";

    std::vector<double> baseMs, walkMs;
    long basePeak = 0, walkPeak = 0;
    for (int i = 0; i < kRuns; ++i) {
        auto b = RunGame(game, start, scratch);
        auto w = RunGame(game, walk, scratch);
        if (!b || !w) {
            std::error_code ec;
            fs::remove_all(scratch, ec);
            return 1;
        }
        baseMs.push_back(b->wallMs);
        walkMs.push_back(w->wallMs);
        basePeak = std::max(basePeak, b->peakKb);
        walkPeak = std::max(walkPeak, w->peakKb);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);

    const double b = Median(baseMs), w = Median(walkMs);
    std::printf("walk-through %s, headless in virtual time, median of %d\n", walk.filename().c_str(), kRuns);
    std::printf("  wall    start-up only %8.1f ms   walk-through %8.1f ms   ratio %.2fx   target %.0f ms: %.3f of it\n", b,
                w, w / b, kTargetMs, w / kTargetMs);
    std::printf("  memory  start-up only %8.1f MB   walk-through %8.1f MB   ratio %.2fx (peak resident)\n",
                static_cast<double>(basePeak) / 1024, static_cast<double>(walkPeak) / 1024,
                static_cast<double>(walkPeak) / static_cast<double>(basePeak));
    // Lines for scripts/bench.sh, which also sets the peak against the empty-SDL floor.
    std::printf("BENCH figure=walkthrough_wall value=%.4g unit=ms baseline=%.4g ratio=%.4g target=value<=%.0f\n", w, b, w / b,
                kTargetMs);
    std::printf("BENCH figure=walkthrough_peak_memory value=%.4g unit=MiB baseline=%.4g ratio=%.4g target=none\n",
                static_cast<double>(walkPeak) / 1024, static_cast<double>(basePeak) / 1024,
                static_cast<double>(walkPeak) / static_cast<double>(basePeak));
    return 0;
}
