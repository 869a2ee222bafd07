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
out="$(mktemp)"
data="$(mktemp -d)"
trap 'rm -rf "$out" "$data"' EXIT
# The walk-through starts from a fresh install: a folder of its own unless one is given.
extra=(--data-dir "$data")
for a in "$@"; do [ "$a" = "--data-dir" ] && extra=(); done
set +e
./build/hosts/portal-riddles --headless --script tests/scenarios/walkthrough.txt "${extra[@]}" "$@" | tee "$out"
rc=${PIPESTATUS[0]}
set -e
# The last dump says how many quests lie behind the player; the walk-through skips none.
finished="$(grep -o '"finished":[0-9]*' "$out" | tail -1 | cut -d: -f2)"
echo "play: the walk-through solved ${finished:-0} of the 35 quests"
exit "$rc"
