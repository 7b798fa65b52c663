#!/usr/bin/env bash
# Runs the Wine tests through ctest inside Xvfb. Each device screen has its own prefix; their
# Wine servers are started afresh for this display and ended afterwards.
# usage: wine-ctest.sh BUILD_DIR JOBS [ctest arguments]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1" jobs="$2"
shift 2
stop_servers() {
    for prefix in "$top"/build/wine/*@*; do
        [ -d "$prefix" ] && WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
    done
}
stop_servers
trap stop_servers EXIT
cd "$build"
# Inside the display, each prefix's Wine server and its services are started once before the
# tests (with their output elsewhere: a service that kept a test's output open would stall
# ctest), so that no test waits for a cold start. Every prefix's desktop opens at the top left
# of the one X screen; the screen is wider than that corner so that a test with real pointer
# input can move its desktop beside it, where no other desktop covers it (tests/wine/real_input.cpp).
xvfb-run -a -s "-screen 0 2048x1024x24" bash -c '
    for prefix in "$0"/build/wine/*@*; do
        WINEPREFIX="$prefix" /usr/lib/wine/wineserver -p
        WINEPREFIX="$prefix" WINEDEBUG=-all /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
    done
    exec ctest "$@"
' "$top" --output-on-failure -j "$jobs" "$@" 2> >(grep -v '^X connection to' >&2)
