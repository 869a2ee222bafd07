#!/usr/bin/env bash
# Builds Release with the benchmarks and runs every one of them, then prints one table:
# figure, value, baseline, ratio, target, met or missed. Each benchmark prints its figures
# as "BENCH figure=... value=... unit=... baseline=... ratio=... target=..." lines; the
# whole output of each is kept in build-bench/bench-results/. Window benchmarks run under
# xvfb-run when there is no display (PR_BENCH=1 scripts/setup.sh installs it).
# Usage: scripts/bench.sh [NAME_bench ...] (all by default).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d /tmp/pr-runtime.XXXXXX)"
  chmod 700 "$XDG_RUNTIME_DIR"
fi
BUILD_DIR="${BUILD_DIR:-build-bench}"
PR_BENCH=1 BUILD_DIR="$BUILD_DIR" BUILD_TYPE=Release scripts/setup.sh -DPR_BUILD_BENCH=ON -DPR_BUILD_TESTS=OFF >/dev/null

out="$BUILD_DIR/bench-results"
mkdir -p "$out"
if (($#)); then benches=("$@"); else
  benches=()
  for b in "$BUILD_DIR"/bench/*_bench; do [ -x "$b" ] && benches+=("$(basename "$b")"); done
fi
failed=()
for b in "${benches[@]}"; do
  echo "bench: running $b" >&2
  # Window benchmarks want a real video driver, not the test suite's offscreen one.
  # A hung benchmark is stopped so the others still report (PR_BENCH_TIMEOUT seconds each).
  if ! timeout -k 10 "${PR_BENCH_TIMEOUT:-600}" env -u SDL_VIDEODRIVER "$BUILD_DIR/bench/$b" >"$out/$b.txt" 2>"$out/$b.err"; then
    failed+=("$b")
    echo "bench: $b failed (see $out/$b.err)" >&2
  fi
done

echo
echo "Benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
cat "$out"/*.txt | grep '^BENCH ' | awk '
function field(name,   i, kv) {
  for (i = 2; i <= NF; i++) { split($i, kv, "="); if (kv[1] == name) return substr($i, length(name) + 2) }
  return ""
}
function verdict(target, value, baseline, ratio,   what, op, n, x) {
  if (target == "none" || target == "") return "-"
  match(target, /(<=|>=|<|>)/)
  what = substr(target, 1, RSTART - 1); op = substr(target, RSTART, RLENGTH); n = substr(target, RSTART + RLENGTH) + 0
  x = what == "value" ? value : what == "excess" ? value - baseline : ratio
  if (op == "<=") return x <= n ? "met" : "MISSED"
  if (op == ">=") return x >= n ? "met" : "MISSED"
  if (op == "<") return x < n ? "met" : "MISSED"
  return x > n ? "met" : "MISSED"
}
BEGIN { printf "| %-52s | %12s | %12s | %9s | %-13s | %-6s |\n", "figure", "value", "baseline", "ratio", "target", "result"
        printf "|%s|%s|%s|%s|%s|%s|\n", "------------------------------------------------------", "--------------", "--------------", "-----------", "---------------", "--------" }
{
  f = field("figure"); v = field("value") + 0; u = field("unit"); b = field("baseline") + 0; r = field("ratio") + 0; t = field("target")
  gsub(/_/, " ", f)
  if (f == "peak memory first screen") floor = b
  if (f == "walkthrough peak memory") walk = v
  printf "| %-52s | %8.4g %-3s | %8.4g %-3s | %8.4gx | %-13s | %-6s |\n", f, v, u, b, u, r, t, verdict(t, v, b, r)
}
END {
  # The walk-through peak against the bare SDL program: window_bench measures that floor.
  if (floor > 0 && walk > 0)
    printf "| %-52s | %8.4g %-3s | %8.4g %-3s | %8.4gx | %-13s | %-6s |\n", "walkthrough peak memory vs empty-SDL floor", walk, "MiB", floor, "MiB", walk / floor, "none", "-"
}'
if ((${#failed[@]})); then
  echo "bench: failed: ${failed[*]}" >&2
  exit 1
fi
