// The floor for the window host: a bare SDL program that opens the same window and
// renderer as the host and does nothing else.
//
//   start_floor            presents one cleared frame and exits: prints "present_ns N"
//                           (CLOCK_MONOTONIC) right after the present, as the host's probe
//                           does, and "peak_kib N" (its resident high-water mark)
//   start_floor --hold S   clears and presents every frame at 60 fps for S seconds and
//                           prints "cpu_share X", the CPU it used over the last S - 1 s
//                           per second of wall time (all threads, the GL driver's included)
#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
// VmHWM of this process: after exec, so nothing of the parent is counted.
long PeakKib() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kib;
}

double Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The host's loop at its frame rate: draw, present, sleep to the next frame's start.
void Hold(SDL_Renderer* renderer, double seconds) {
    const double period = 1.0 / 60, start = Now();
    double cpu0 = 0, wall0 = 0;
    bool measuring = false;
    for (int frame = 0;; ++frame) {
        const double frameStart = Now();
        if (!measuring && frameStart - start >= 1) {
            measuring = true;
            cpu0 = CpuSeconds();
            wall0 = frameStart;
        }
        if (frameStart - start >= seconds) break;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(frame & 0xFF), 0, 0, 255);  // every frame differs
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        const double rest = frameStart + period - Now();
        if (rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    std::printf("cpu_share %.5f\n", (CpuSeconds() - cpu0) / (Now() - wall0));
}
}  // namespace

int main(int argc, char** argv) {
    double hold = 0;
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) hold = std::atof(argv[2]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "start_floor: cannot open a display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Portal Riddles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "start_floor: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    if (hold > 1) {
        Hold(renderer, hold);
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("present_ns %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    }
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("peak_kib %ld\n", PeakKib());
    return 0;
}
