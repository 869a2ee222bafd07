#!/usr/bin/env bash
# Sets up, builds and starts the game: in a window when a display is there, otherwise
# the headless walk-through script. Extra arguments go to portal-riddles.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=build scripts/setup.sh -DPR_BUILD_TESTS=OFF
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/hosts/portal-riddles "$@"
fi
echo "play: no display found; running the headless walk-through (tests/scenarios/walkthrough.txt)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
exec ./build/hosts/portal-riddles --headless --script tests/scenarios/walkthrough.txt "$@"
