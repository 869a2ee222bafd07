#!/usr/bin/env bash
# Builds the libFuzzer targets (installing clang 14 and its runtime when missing) and runs
# each for SECONDS (default 30) over a copy of its seed corpus under fuzz/corpus/, so runs
# never grow the committed corpus. Any crash, sanitizer report, leak or time-out fails the
# run; the input that caused it is kept under build-fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets by name, e.g. region_page (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-30}"
shift || true
BUILD_DIR="${BUILD_DIR:-build-fuzz}"

PR_FUZZ=1 BUILD_DIR="$BUILD_DIR" BUILD_TYPE=RelWithDebInfo BUILD_TARGET=fuzz_all JOBS="${JOBS:-$(nproc)}" \
  scripts/setup.sh -DCMAKE_CXX_COMPILER=clang++-14 -DPR_FUZZ=ON -DPR_BUILD_TESTS=OFF -DPR_BUILD_BENCH=OFF

targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/pr-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
artifacts="$BUILD_DIR/artifacts"
mkdir -p "$artifacts"

failed=()
for t in "${targets[@]}"; do
  bin="$BUILD_DIR/fuzz/fuzz_$t"
  if [ ! -x "$bin" ] || [ ! -d "fuzz/corpus/$t" ]; then
    echo "fuzz: no target or corpus named $t" >&2
    failed+=("$t")
    continue
  fi
  cp -r "fuzz/corpus/$t" "$work/$t"
  echo "fuzz: $t for ${SECONDS_EACH}s"
  if ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
      "$bin" "$work/$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$t-" >"$work/$t.log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$work/$t.log" | sed "s/^/fuzz: $t /" || true
  else
    echo "fuzz: $t FAILED; its log:" >&2
    tail -n 60 "$work/$t.log" >&2
    failed+=("$t")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]} (inputs under $artifacts)" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran ${SECONDS_EACH}s each without a finding"
