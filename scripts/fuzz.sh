#!/usr/bin/env bash
# Runs each fuzzer for a bounded time, in parallel, from the committed seed corpus plus what
# earlier runs found. Fails when any fuzzer reports a finding; prints the executions reached.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
top=$(cd "$(dirname "$0")/.." && pwd)
# The longest input each fuzzer makes: past every bound of its reader, and no longer, as a
# reader's cost grows with its input while a longer one finds nothing more. A holiday word of 256
# characters, one past its bound, takes 768 bytes in UTF-8 of three-byte characters (514 in
# UTF-16 with its mark); a language line of 256 the same; a registry file of some twenty lines
# holds every form of key and value.
max_len_of() {
    case "$1" in
    holiday_file) echo 768 ;;
    language_file | reg_file) echo 1024 ;;
    *) echo 4096 ;;
    esac
}
status=0
pids=()
for target in "$@"; do
    name=${target%_fuzz}
    corpus="$build/corpus/$name"
    mkdir -p "$corpus" "$build/findings/$name"
    log="$build/$name.log"
    (cd "$build/findings/$name" &&
        "$build/$target" -max_total_time="$seconds" -max_len="$(max_len_of "$name")" \
            -print_final_stats=1 \
            "$corpus" "$top/tests/fuzz/corpus/$name" >"$log" 2>&1) &
    pids+=($!)
done
i=0
for target in "$@"; do
    name=${target%_fuzz}
    log="$build/$name.log"
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
        echo "fuzz $name: ${runs:-?} executions in ${seconds} s (${rate:-?} a second), no finding"
    else
        echo "fuzz $name: FINDING (see $log and $build/findings/$name)" >&2
        tail -n 30 "$log" >&2
        status=1
    fi
    i=$((i + 1))
done
exit $status
