#!/usr/bin/env bash
# make bench: runs the native benchmarks (Google Benchmark), then the Wine benchmark under Xvfb in
# the 480x640@192 prefix of the 32-bit build, times moonleaf-tool's Japanese holiday listing against the same listing
# made with Debian's python3-holidays (installed here only for this), and prints one table with
# the goals. Nothing here is a test: it never fails on a figure (the Wine run is bounded at 10
# minutes, so that a dialog that would not close cannot hang it).
# usage: bench.sh BENCH_BUILD_DIR WIN_BUILD_DIR
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
bench="$(cd "$1" && pwd)" win="$(cd "$2" && pwd)"
out="$bench/results"
mkdir -p "$out"
config=480x640@192
wine_use_build "$win"

echo "bench: native benchmarks ..." >&2
"$bench/moonleaf_native_bench" --benchmark_out="$out/native.json" --benchmark_out_format=json \
    >"$out/native.txt" 2>&1

echo "bench: Wine benchmark on $config ..." >&2
"$top/scripts/wine-prefix.sh" "$config"
wine_stop "$config"
trap 'wine_stop "$config"' EXIT
# The prefix's server and services start before the benchmark, so that neither a cold start nor
# a service's output reaches the figures.
measure() {
    wine_warm "$config"
    MOONLEAF_SCREEN="$config" timeout 600 "$top/scripts/wine-run.sh" \
        "$win/bin/moonleaf_wine_bench.exe" >"$out/wine.tsv" </dev/null
}
wine_with_display measure 2> >(grep -v '^X connection to' >&2)
wine_stop "$config"

echo "bench: moonleaf-tool against python3-holidays ..." >&2
"$top/scripts/deps.sh" python3-holidays
/usr/bin/python3 "$top/scripts/bench_table.py" "$out/native.json" "$out/wine.tsv" \
    "$bench/moonleaf-tool" | tee "$out/table.txt"
