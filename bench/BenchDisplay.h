#pragma once
// Window benchmarks need an X display; with none, the program runs itself again under
// xvfb-run (installed by `PR_BENCH=1 scripts/setup.sh`).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchdisplay {

// The window is the point of these benchmarks: never the offscreen driver, never a real sound
// card, and a private runtime folder when the session gives none.
inline void PrepareWindowEnvironment() {
    namespace fs = std::filesystem;
    if (const char* v = std::getenv("SDL_VIDEODRIVER"); v && std::string(v) == "offscreen") unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string rt = (fs::temp_directory_path() / ("pr-rt-" + std::to_string(getuid()))).string();
        fs::create_directories(rt);
        fs::permissions(rt, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", rt.c_str(), 1);
    }
}

inline void EnsureDisplay(int argc, char** argv, const char* program) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return;
    if (std::getenv("PR_BENCH_XVFB")) {
        std::fprintf(stderr, "%s: xvfb-run gave no DISPLAY\n", program);
        std::exit(1);
    }
    setenv("PR_BENCH_XVFB", "1", 1);
    std::vector<std::string> args{"xvfb-run", "-a", "-s", "-screen 0 1200x2000x24"};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execvp("xvfb-run", cargs.data());
    std::fprintf(stderr, "%s: no DISPLAY and xvfb-run cannot start (install xvfb: PR_BENCH=1 scripts/setup.sh): %s\n",
                 program, std::strerror(errno));
    std::exit(1);
}

}  // namespace benchdisplay
