#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html and its files) and serves it
# on 127.0.0.1. Installs what is missing from Debian and npm first.
#   scripts/web.sh            build, then serve until Ctrl-C (PR_WEB_PORT, default 8080)
#   scripts/web.sh --build    build only
# The libraries are built once into PR_WEB_CACHE (default ~/.cache/portal-riddles-web),
# keyed by their versions (scripts/web-deps.sh); JOBS sets the parallel compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
JOBS="${JOBS:-4}"
export JOBS
log() { echo "web: $*" >&2; }
# Runs a build step with its output in a log, shown only when the step fails.
quiet() {
  local out
  out=$(mktemp)
  if ! "$@" >"$out" 2>&1; then
    tail -n 60 "$out" >&2
    rm -f "$out"
    log "failed: $*"
    exit 1
  fi
  rm -f "$out"
}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# --- what the build needs from Debian ------------------------------------------------------
PACKAGES=(emscripten dpkg-dev fonttools python3-fonttools nodejs
          fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  log "installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The libraries are built from Debian's source packages: a deb-src entry mirroring the
# main archive's deb entry lets apt-get source fetch them.
if ! apt-get source --print-uris -qq libsdl2 2>/dev/null | grep -q '\.dsc'; then
  src=/etc/apt/sources.list.d/portal-riddles-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    log "adding $src (deb-src of the main archive)"
    awk 'BEGIN { RS = ""; ORS = "\n\n" } NR == 1 { sub(/Types: deb\n/, "Types: deb-src\n"); print }' \
      /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    log "adding deb-src lines to /etc/apt/sources.list.d/portal-riddles-deb-src.list"
    grep -E '^deb ' /etc/apt/sources.list | grep -v security | sed 's/^deb /deb-src /' \
      | $SUDO tee /etc/apt/sources.list.d/portal-riddles-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi

# emcc's optimiser needs Debian's acorn, which a Node.js from elsewhere does not look for.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# Debian's fonttools is for Debian's python, whichever python3 comes first on PATH.
PY=/usr/bin/python3

# --- the libraries, once --------------------------------------------------------------------
PREFIX=$(scripts/web-deps.sh | tail -n1)
log "libraries: $PREFIX"

# --- generated assets: subset fonts and the emoji atlas -------------------------------------
GAME_DIRS=(scenes quests portal texts entry_gift privacy bootstrap ads sdk)
ASSETS="$ROOT/build-web-assets"
# Rebuilt when a source that can name a text or an emoji is newer than the assets.
stamp="$ASSETS/.stamp"
if [ ! -f "$stamp" ] || [ -n "$(find "${GAME_DIRS[@]}" resources web/tools hosts/desktop/FontBook.cpp \
      hosts/desktop/EmojiAtlas.cpp -newer "$stamp" -print -quit)" ]; then
  log "fonts: subsetting to the game's texts"
  rm -rf "$ASSETS.tmp"
  mkdir -p "$ASSETS.tmp"
  $PY web/tools/subset_fonts.py "$ASSETS.tmp/fonts" /usr/share/fonts "${GAME_DIRS[@]}" resources >&2
  log "emoji: rendering the pictures the game draws"
  # A native tool of our own renders them the way the window does.
  # -O2: g++ 12 at -O3 reports a false overlap in std::string copies (-Werror=restrict).
  quiet cmake -S . -B build-web-tools -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DPR_BUILD_TESTS=OFF
  quiet cmake --build build-web-tools -j "$JOBS" --target pr-emoji-atlas
  $PY web/tools/emoji_list.py "${GAME_DIRS[@]}" > "$ASSETS.tmp/emoji.txt"
  build-web-tools/hosts/pr-emoji-atlas "$ASSETS.tmp/pictures" "$ASSETS.tmp/emoji.txt" >&2
  rm "$ASSETS.tmp/emoji.txt"
  rm -rf "$ASSETS"
  mv "$ASSETS.tmp" "$ASSETS"
  touch "$stamp"
fi

# --- the game ---------------------------------------------------------------------------------
log "building the game into build-web/"
quiet emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-Os -DNDEBUG" \
  -DPR_WEB_DEPS="$PREFIX" -DPR_WEB_ASSETS="$ASSETS"
quiet cmake --build build-web -j "$JOBS"
log "built: $(cd build-web && ls index.html index.js index.wasm index.data | tr '\n' ' ')"

if [ "${1:-}" = "--build" ]; then exit 0; fi

PORT="${PR_WEB_PORT:-8080}"
echo "play in a browser: http://127.0.0.1:$PORT/"
cd build-web
exec python3 -m http.server "$PORT" --bind 127.0.0.1
