#!/usr/bin/env bash
# Builds the browser game (scripts/web.sh) and checks it in headless Chromium: the way
# through the consent form and the splash to the start screen, each stored answer found
# again after a reload right after its tap, the start screen against the native game's
# software screenshot of the same moment, and a second visit that asks nothing again.
# Fails with the page's console log on any error. Screenshots go to build-web-out/.
#   PR_CHROMIUM   the browser to drive (default: chromium on PATH)
set -euo pipefail
cd "$(dirname "$0")/.."
log() { echo "test-web: $*" >&2; }
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ -z "${PR_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
  log "installing Debian's chromium"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium
fi

scripts/web.sh --build

# The native game to compare with, from the tools build scripts/web.sh made.
cmake --build build-web-tools -j "${JOBS:-4}" --target portal-riddles >/dev/null

# Only the driver library; it uses the browser above, never one of its own.
(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d /tmp/pr-runtime.XXXXXX)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
mkdir -p build-web-out
node web/test-web.mjs check build-web build-web-tools/hosts/portal-riddles build-web-out
log "passed"
