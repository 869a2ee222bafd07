#!/usr/bin/env bash
# Builds the libFuzzer targets (installing clang 14 and its runtime when missing) and runs
# each for SECONDS (default 30) over a copy of its seed corpus under fuzz/corpus/, so runs
# never grow the committed corpus. Any crash, sanitizer report, leak or time-out fails the
# run; the input that caused it is kept under build-fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets by name, e.g. region_page (default: all)
# FUZZ_RUNS=N runs N inputs per target instead of SECONDS, split over FUZZ_JOBS processes
# (default 1) that share the corpus copy; the total executed is summed from their logs.
#   FUZZ_RUNS=10000000 FUZZ_JOBS=8 scripts/fuzz.sh 0 store_values
# FUZZ_FLAGS adds libFuzzer flags, e.g. FUZZ_FLAGS=-max_len=512.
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
artifacts="$(cd "$artifacts" && pwd)"

failed=()
for t in "${targets[@]}"; do
  bin="$BUILD_DIR/fuzz/fuzz_$t"
  if [ ! -x "$bin" ] || [ ! -d "fuzz/corpus/$t" ]; then
    echo "fuzz: no target or corpus named $t" >&2
    failed+=("$t")
    continue
  fi
  bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
  cp -r "fuzz/corpus/$t" "$work/$t"
  flags=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$t-")
  # shellcheck disable=SC2206  # split on purpose: one flag per word
  [ -n "${FUZZ_FLAGS:-}" ] && flags+=(${FUZZ_FLAGS})
  if [ -n "${FUZZ_RUNS:-}" ]; then
    jobs="${FUZZ_JOBS:-1}"
    echo "fuzz: $t for $FUZZ_RUNS inputs over $jobs processes"
    flags+=(-runs="$(((FUZZ_RUNS + jobs - 1) / jobs))")
    ((jobs > 1)) && flags+=(-jobs="$jobs" -workers="$jobs")
  else
    echo "fuzz: $t for ${SECONDS_EACH}s"
    flags+=(-max_total_time="$SECONDS_EACH")
  fi
  # Each process of a multi-process run writes its own fuzz-N.log in the run's folder.
  mkdir -p "$work/$t.run"
  if (cd "$work/$t.run" && ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
      "$bin" "$work/$t" "${flags[@]}" >"$work/$t.log" 2>&1); then
    # A multi-process run also copies each process's log into its own: count those once.
    logs=("$work/$t.run"/fuzz-*.log)
    [ -e "${logs[0]}" ] || logs=("$work/$t.log")
    cat "${logs[@]}" |
      awk -v t="$t" '/^stat::number_of_executed_units/ { n += $2; seen = 1 }
        END { if (seen) printf "fuzz: %s stat::number_of_executed_units: %d\n", t, n }'
  else
    echo "fuzz: $t FAILED; its log:" >&2
    tail -n 60 "$work/$t.log" "$work/$t.run"/fuzz-*.log 2>/dev/null >&2
    failed+=("$t")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]} (inputs under $artifacts)" >&2
  exit 1
fi
if [ -n "${FUZZ_RUNS:-}" ]; then each="$FUZZ_RUNS inputs"; else each="${SECONDS_EACH}s"; fi
echo "fuzz: all ${#targets[@]} targets ran $each each without a finding"
