# shellcheck shell=bash
# The one place that says how this project starts Wine programs: which loader, which prefixes,
# which Wine server and which X display. Sourced by every script that runs Wine (never run).
#
# Two widths:
#   win32  (the default) the i686 build, the device's width: 32-bit prefixes (WINEARCH=win32)
#          under build/wine, with one registry view as the device has; the 32-bit loader.
#   win64  the x86_64 build and its smoke set: 64-bit prefixes under build/wine64; the 64-bit
#          loader.
# MOONLEAF_WINE_ARCH chooses; a Windows build directory names its own width in its file
# wine-arch (wine_use_build). MOONLEAF_SCREEN names the prefix of one device screen inside the
# width's folder ([FOLDER/]WIDTHxHEIGHT@DPI, 480x640@192 when unset).

wine_top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
wine_server=/usr/lib/wine/wineserver

# Sets WINE_ARCH, WINE_ROOT and WINE_LOADER for a width, and exports it for the programs and
# scripts started from here.
wine_select_arch() {
    case "$1" in
    win32) WINE_ROOT="$wine_top/build/wine" WINE_LOADER=/usr/lib/wine/wine ;;
    win64) WINE_ROOT="$wine_top/build/wine64" WINE_LOADER=/usr/lib/wine/wine64 ;;
    *)
        echo "wine: unknown width '$1' (win32 or win64)" >&2
        return 2
        ;;
    esac
    WINE_ARCH="$1"
    export MOONLEAF_WINE_ARCH="$1"
}

# The width of a Windows build directory, as its configuration wrote it.
wine_use_build() {
    local arch
    if ! arch="$(cat "$1/wine-arch" 2>/dev/null)"; then
        echo "wine: $1 is no configured Windows build (no wine-arch file)" >&2
        return 2
    fi
    wine_select_arch "$arch"
}

wine_prefix() {
    echo "$WINE_ROOT/$1"
}

# The environment of a program in the prefix of one screen.
wine_enter() {
    export WINEPREFIX="$WINE_ROOT/$1" WINEARCH="$WINE_ARCH"
    export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
}

# A prefix that wine-prefix.sh finished for this width holds the width in its mark.
wine_prefix_ready() {
    [ "$(cat "$WINE_ROOT/$1/.moonleaf-ready" 2>/dev/null)" = "$WINE_ARCH" ]
}

# Ends the Wine server of one screen's prefix (and with it its desktop and services).
wine_stop() {
    WINEPREFIX="$WINE_ROOT/$1" "$wine_server" -k 2>/dev/null || true
}

# Ends the Wine servers of every prefix of the width.
wine_stop_all() {
    local prefix
    for prefix in "$WINE_ROOT"/*@* "$WINE_ROOT"/*/*@*; do
        if [ -d "$prefix" ]; then WINEPREFIX="$prefix" "$wine_server" -k 2>/dev/null || true; fi
    done
}

# Starts the Wine server and the services of one screen's prefix, with their output elsewhere:
# a service that kept a test's output open would stall ctest, and no program then waits for a
# cold start.
wine_warm() {
    (
        wine_enter "$1"
        "$wine_server" -p
        "$WINE_LOADER" cmd /c exit </dev/null >/dev/null 2>&1
    )
}

# Runs a command inside an X server of its own, with DISPLAY set: Xvfb chooses a free display
# number itself and reports it, so that runs started at the same moment (two checkouts, two
# engineers) never take the same display. The screen leaves room beside the desktops, which all
# open at its top left, for the real-input tests to move theirs into. The command's exit status
# is returned.
wine_with_display() {
    local fifo status xvfb display
    fifo="$(mktemp -u "${TMPDIR:-/tmp}/moonleaf-xvfb.XXXXXX")"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 2048x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    xvfb=$!
    if ! read -r display <"$fifo" || [ -z "$display" ]; then
        rm -f "$fifo"
        kill "$xvfb" 2>/dev/null || true
        echo "wine: Xvfb did not start" >&2
        return 1
    fi
    rm -f "$fifo"
    # However this script ends (Ctrl+C included, which background programs do not see), its X
    # server ends with it.
    (while kill -0 $$ 2>/dev/null; do sleep 1; done; kill "$xvfb" 2>/dev/null) &
    local watch=$!
    status=0
    DISPLAY=":$display" "$@" || status=$?
    kill "$watch" "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    return "$status"
}

# The window of the Wine virtual desktop on the current display, once it has shown (at most
# the given number of seconds; empty when it never did).
wine_desktop_window() {
    local seconds="${1:-30}" win="" waited=0
    while [ -z "$win" ] && [ "$waited" -lt $((seconds * 10)) ]; do
        win="$(xdotool search --name 'Wine desktop' 2>/dev/null | head -n 1 || true)"
        [ -n "$win" ] || { sleep 0.1; waited=$((waited + 1)); }
    done
    echo "$win"
}

# The device screens a person can choose (make run, scripts/host.sh): refuses any other size or
# dots per inch, naming the supported ones, before anything is made for it. WHO names the script.
# usage: wine_check_screen WHO SIZE DPI   (for example run 240x320 96)
wine_check_screen() {
    case "$2" in 240x320 | 320x240 | 480x640 | 640x480) ;; *)
        echo "$1: SCREEN must be 240x320, 320x240, 480x640 or 640x480 (not '$2')" >&2
        return 2
        ;;
    esac
    case "$3" in 96 | 192) ;; *)
        echo "$1: DPI must be 96 or 192 (not '$3')" >&2
        return 2
        ;;
    esac
}

wine_select_arch "${MOONLEAF_WINE_ARCH:-win32}"
