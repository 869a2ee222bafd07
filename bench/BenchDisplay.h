#pragma once
// Window benchmarks need an X display; with none, the program runs itself again under
// xvfb-run (installed by `PR_BENCH=1 scripts/setup.sh`).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchdisplay {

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
