#pragma once
// What the fuzz targets share: silent logging (the lines are still formatted, so a bad
// format string is still found), a scratch folder of the process's own, and a check that
// turns a broken promise of the code under test into a crash libFuzzer keeps.
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fuzz {

inline void QuietLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

[[noreturn]] inline void CheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

// A fresh private folder, under /dev/shm where there is one (no disk writes per input);
// removed when the process exits normally.
std::filesystem::path ScratchDir();

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::CheckFailed(#cond, __FILE__, __LINE__))
