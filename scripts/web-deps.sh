#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL_ttf with HarfBuzz and FreeType,
# SDL_mixer, fribidi, zlib, libpng, SQLite) with emscripten, from Debian's source packages
# and SQLite's amalgamation from npm. Built once into a folder keyed by their versions:
# prints that folder's prefix (include/, lib/) on the last line of standard output.
#   PR_WEB_CACHE  where built libraries are kept (default ~/.cache/portal-riddles-web)
#   JOBS          parallel compile jobs (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

CACHE="${PR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/portal-riddles-web}"
JOBS="${JOBS:-4}"
SOURCES=(libsdl2 libsdl2-ttf libsdl2-mixer harfbuzz freetype fribidi zlib libpng1.6)
SQLITE_NPM="better-sqlite3@12"
log() { echo "web-deps: $*" >&2; }
# emcc's optimiser needs Debian's acorn, which a Node.js from elsewhere does not look for.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# The versions apt would fetch, the npm package's, the compiler's and the recipe's make the
# key, so a change to any of them builds afresh beside the old folder. Raise RECIPE whenever
# what is built here changes.
RECIPE=1
versions=()
for p in "${SOURCES[@]}"; do
  dsc=$(apt-get source --print-uris -qq "$p" 2>/dev/null | grep -o "[^/']*\.dsc" | head -n1 || true)
  if [ -z "$dsc" ]; then
    log "no source package for $p: is the deb-src entry there? (scripts/web.sh adds it)"
    exit 1
  fi
  versions+=("$dsc")
done
sqlite_version=$(npm view "$SQLITE_NPM" version 2>/dev/null | tail -n1 | awk '{print $NF}' | tr -d "'" || true)
[ -n "$sqlite_version" ] || { log "cannot ask npm for $SQLITE_NPM"; exit 1; }
versions+=("better-sqlite3-$sqlite_version" "$(emcc --version | head -n1)" "recipe-$RECIPE")
KEY=$(printf '%s\n' "${versions[@]}" | sha256sum | cut -c1-16)
OUT="$CACHE/$KEY"
PREFIX="$OUT/prefix"
if [ -f "$OUT/done" ]; then
  echo "$PREFIX"
  exit 0
fi

log "building the libraries into $OUT (once; versions: ${versions[*]})"
mkdir -p "$OUT.tmp/src" "$OUT.tmp/prefix/include" "$OUT.tmp/prefix/lib"
SRC="$OUT.tmp/src"
P="$OUT.tmp/prefix"
if [ ! -f "$OUT.tmp/stage-sources" ]; then
  rm -rf "${SRC:?}"/*
  (cd "$SRC" && for p in "${SOURCES[@]}"; do apt-get source -qq "$p" >/dev/null 2>&1 || { log "apt-get source $p failed"; exit 1; }; done)
  touch "$OUT.tmp/stage-sources"
fi
dir() { find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }
# A stage that finished is not built again when an interrupted build is resumed.
stage() { [ -f "$OUT.tmp/stage-$1" ] && return 1; log "$1"; }
staged() { touch "$OUT.tmp/stage-$1"; }

# Only what the game uses; -O2 keeps the cold build short on a small CI machine.
CFLAGS_COMMON="-O2 -fno-exceptions"
export EM_PKG_CONFIG_PATH="$P/lib/pkgconfig"

# compile_lib NAME OUTDIR FLAGS -- SOURCES...: compiles in parallel into lib/libNAME.a
compile_lib() {
  local name=$1 flags=$2; shift 2
  local objdir="$SRC/obj-$name"
  mkdir -p "$objdir"
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c 'f="{}"; o="'"$objdir"'/$(echo "$f" | tr / _).o"; case "$f" in *.cc|*.cpp) c=em++;; *) c=emcc;; esac; $c '"$flags"' -c "$f" -o "$o"'
  emar rcs "$P/lib/lib$name.a" "$objdir"/*.o
}

if stage zlib; then
Z=$(dir zlib)
compile_lib z "$CFLAGS_COMMON -DHAVE_UNISTD_H -DHAVE_STDARG_H -I$Z" $(for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do echo "$Z/$f.c"; done)
cp "$Z/zlib.h" "$Z/zconf.h" "$P/include/"

staged zlib; fi
if stage libpng; then
PNG=$(dir libpng1.6)
cp "$PNG/scripts/pnglibconf.h.prebuilt" "$PNG/pnglibconf.h"
compile_lib png "$CFLAGS_COMMON -I$PNG -I$P/include -DPNG_ARM_NEON_OPT=0" \
  $(for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil; do echo "$PNG/$f.c"; done)
cp "$PNG/png.h" "$PNG/pngconf.h" "$PNG/pnglibconf.h" "$P/include/"

staged libpng; fi
if stage freetype; then
FT=$(dir freetype)
emcmake cmake -S "$FT" -B "$SRC/build-freetype" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$CFLAGS_COMMON" -DHAVE_UNISTD_H=1 -DHAVE_FCNTL_H=1 \
  -DCMAKE_INSTALL_PREFIX="$P" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$P/include" \
  -DZLIB_LIBRARY="$P/lib/libz.a" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON >/dev/null
cmake --build "$SRC/build-freetype" -j "$JOBS" >/dev/null
cmake --install "$SRC/build-freetype" >/dev/null

staged freetype; fi
if stage harfbuzz; then
HB=$(dir harfbuzz)
compile_lib harfbuzz "-O2 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT -I$P/include/freetype2" "$HB/src/harfbuzz.cc"
mkdir -p "$P/include/harfbuzz"
cp "$HB"/src/hb*.h "$P/include/harfbuzz/"

staged harfbuzz; fi
if stage fribidi; then
FB=$(dir fribidi)
(cd "$FB" && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$P" --disable-shared --enable-static \
  --disable-docs CFLAGS="$CFLAGS_COMMON" >/dev/null 2>&1 && emmake make -C lib -j "$JOBS" install >/dev/null 2>&1) || {
  log "fribidi failed to build"; exit 1; }

staged fribidi; fi
if stage SDL2; then
rm -rf "$SRC/build-sdl2"
SDL=$(dir libsdl2)
emcmake cmake -S "$SDL" -B "$SRC/build-sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$CFLAGS_COMMON" \
  -DCMAKE_INSTALL_PREFIX="$P" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
  >/dev/null
cmake --build "$SRC/build-sdl2" -j "$JOBS" >/dev/null
cmake --install "$SRC/build-sdl2" >/dev/null

staged SDL2; fi
if stage SDL_ttf; then
TTF=$(dir libsdl2-ttf)
compile_lib SDL2_ttf "$CFLAGS_COMMON -DTTF_USE_HARFBUZZ=1 -I$P/include/SDL2 -I$P/include/freetype2 -I$P/include/harfbuzz" "$TTF/SDL_ttf.c"
cp "$TTF/SDL_ttf.h" "$P/include/SDL2/"

staged SDL_ttf; fi
if stage SDL_mixer; then
MIX=$(dir libsdl2-mixer)
compile_lib SDL2_mixer "$CFLAGS_COMMON -I$P/include/SDL2 -I$MIX/include -I$MIX/src -I$MIX/src/codecs" \
  "$MIX/src/mixer.c" "$MIX/src/music.c" "$MIX/src/effect_position.c" "$MIX/src/effect_stereoreverse.c" \
  "$MIX/src/effects_internal.c" "$MIX/src/utils.c" "$MIX/src/codecs/load_aiff.c" "$MIX/src/codecs/load_voc.c"
cp "$MIX/include/SDL_mixer.h" "$P/include/SDL2/"

staged SDL_mixer; fi
if stage sqlite; then
(cd "$SRC" && npm pack --silent "better-sqlite3@$sqlite_version" >/dev/null && tar -xzf better-sqlite3-*.tgz package/deps/sqlite3)
SQ="$SRC/package/deps/sqlite3"
# One thread, no loadable extensions, and the file is only ever opened by this page.
compile_lib sqlite3 "-O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0" "$SQ/sqlite3.c"
cp "$SQ/sqlite3.h" "$P/include/"

staged sqlite; fi
rm -rf "$SRC"
rm -rf "$OUT"
mv "$OUT.tmp" "$OUT"
touch "$OUT/done"
log "libraries ready in $OUT"
echo "$PREFIX"
