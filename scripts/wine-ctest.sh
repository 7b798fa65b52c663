#!/usr/bin/env bash
# Runs the Wine tests of one Windows build through ctest, inside an X server of their own, with
# the build's width (its prefixes and loader, scripts/wine-env.sh). Each device screen has its
# own prefix; their Wine servers are started afresh for this display and ended afterwards.
# usage: wine-ctest.sh BUILD_DIR JOBS [ctest arguments]
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
build="$1" jobs="$2"
shift 2
wine_use_build "$build"
wine_stop_all
trap wine_stop_all EXIT
cd "$build"
# Inside the display, each prefix's Wine server and its services are started once before the
# tests, so that no test waits for a cold start. Every prefix's desktop opens at the top left
# of the one X screen; the screen is wider than that corner so that a test with real pointer
# input can move its desktop beside it, where no other desktop covers it (tests/wine/real_input.cpp).
in_display() {
    local prefix
    for prefix in "$WINE_ROOT"/*@*; do
        [ -f "$prefix/.moonleaf-ready" ] && wine_warm "${prefix##*/}"
    done
    ctest --no-tests=error "$@"
}
wine_with_display in_display --output-on-failure -j "$jobs" "$@" 2> >(grep -v '^X connection to' >&2)
