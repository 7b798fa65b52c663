#!/usr/bin/env bash
# Runs the Wine tests of one Windows build through ctest, inside X servers of their own, with
# the build's width (its prefixes and loader, scripts/wine-env.sh). Each device screen has its
# own prefix and X display; their Wine servers are started afresh there and ended afterwards.
# With MOONLEAF_CLOCK set to a date and time (for example "2027-12-31 23:59:30", as date -d reads
# it), every program of the run sees a clock that starts there and runs on (wine_set_clock).
# usage: wine-ctest.sh BUILD_DIR JOBS [ctest arguments]
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
build="$1" jobs="$2"
shift 2
wine_use_build "$build"
if [ -n "${MOONLEAF_CLOCK:-}" ]; then wine_set_clock "$MOONLEAF_CLOCK"; fi
wine_stop_all
trap wine_stop_all EXIT
cd "$build"
# Inside the run's X server, each ready prefix gets an X display of its own, and its Wine server
# and services are started there once before the tests, so that no test waits for a cold start.
# A Wine server stays on the display it started with, and the X pointer and keyboard focus are a
# display's: the real-input tests of one screen move only their own display's pointer, beside
# tests of other screens on other displays, while the tests of one screen run one at a time in
# its prefix (cmake/windows.cmake). Wine programs of a prefix take its display from
# MOONLEAF_DISPLAYS (scripts/wine-env.sh); a prefix made during the run uses the run's display.
in_display() {
    local prefix config displays=() servers=()
    for prefix in "$WINE_ROOT"/*@*; do
        [ -f "$prefix/.moonleaf-ready" ] || continue
        config="${prefix##*/}"
        wine_start_xvfb || return 1
        displays+=("$config=$WINE_XVFB_DISPLAY")
        servers+=("$WINE_XVFB_PID $WINE_XVFB_WATCH")
    done
    export MOONLEAF_DISPLAYS="${displays[*]}"
    for prefix in "$WINE_ROOT"/*@*; do
        [ -f "$prefix/.moonleaf-ready" ] && wine_warm "${prefix##*/}"
    done
    local status=0
    ctest --no-tests=error "$@" || status=$?
    wine_stop_all
    local server
    for server in "${servers[@]}"; do
        # shellcheck disable=SC2086 # the process and its watcher
        wine_end_xvfb $server
    done
    return "$status"
}
wine_with_display in_display --output-on-failure -j "$jobs" "$@" 2> >(grep -v '^X connection to' >&2)
