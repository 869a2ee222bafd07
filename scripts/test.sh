#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once plain, once under
# AddressSanitizer + UndefinedBehaviorSanitizer (skip that with PR_SKIP_SANITIZE=1).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d /tmp/pr-runtime.XXXXXX)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi

BUILD_DIR=build-tests BUILD_TYPE=Debug scripts/setup.sh -DPR_BUILD_TESTS=ON
ctest --test-dir build-tests --output-on-failure --timeout 300 -j "$(nproc)"

if [ "${PR_SKIP_SANITIZE:-0}" != "1" ]; then
  BUILD_DIR=build-asan BUILD_TYPE=Debug scripts/setup.sh -DPR_BUILD_TESTS=ON -DPR_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure --timeout 600 -j "$(nproc)"
fi
echo "all tests passed"
