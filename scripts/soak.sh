#!/usr/bin/env bash
# Kill soak: plays the game headless, kills it at random moments and checks what a restart
# finds. Usage: scripts/soak.sh [CYCLES] (1000 by default). The seed is random and printed;
# PR_SOAK_SEED=N replays a run. Builds into build-soak/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
CYCLES="${1:-1000}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d /tmp/pr-runtime.XXXXXX)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
BUILD_DIR="${BUILD_DIR:-build-soak}"
BUILD_DIR="$BUILD_DIR" BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" scripts/setup.sh -DPR_BUILD_TESTS=ON >/dev/null
seed=()
if [ -n "${PR_SOAK_SEED:-}" ]; then seed=(--seed "$PR_SOAK_SEED"); fi
start=$(date +%s)
"$BUILD_DIR/tests/soak" --game "$BUILD_DIR/hosts/portal-riddles" --resources tests/scenarios/resources \
  --walk tests/scenarios/walkthrough.txt --cycles "$CYCLES" --work "$BUILD_DIR/soak-long" "${seed[@]}"
echo "soak: $(($(date +%s) - start)) s wall on $(nproc) cores, $(date -u +%Y-%m-%d)"
