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

# ---- Pictures of the screen: one set-up, and waits on what the screen shows ----

# Sets up one screen's prefix for a picture: the build's loader, the prefix (made when missing),
# the item installed, MOONLEAF_SCREEN and WINE_SHOT_WORK (a folder for the run's reports and
# grabs) exported, then each SETUP command run in the prefix (for example a function of the
# caller's that stores options with reg). Last the prefix's Wine server is stopped, because a
# server that a step started without the display would keep every later window from showing, and
# a trap stops it again and removes the work folder however the script ends.
# usage: wine_prepare_screen BUILD CONFIG [SETUP...]
wine_prepare_screen() {
    local build="$1" config="$2" setup
    shift 2
    wine_use_build "$build" || return
    "$wine_top/scripts/wine-prefix.sh" "$config" || return
    "$wine_top/scripts/install-item.sh" "$build" "$config" || return
    export MOONLEAF_SCREEN="$config"
    WINE_SHOT_WORK="$(mktemp -d)"
    export WINE_SHOT_WORK
    wine_shot_config="$config"
    trap wine_end_screen EXIT
    for setup in "$@"; do
        "$setup" || return
    done
    wine_stop "$config"
}

wine_end_screen() {
    wine_stop "$wine_shot_config"
    rm -rf "$WINE_SHOT_WORK"
}

# A path of the work folder as the Windows programs of the prefix name it.
wine_shot_path() {
    local path="$WINE_SHOT_WORK/$1"
    echo "Z:${path//\//\\}"
}

# The host's options of a picture: its report in the work folder, and the fixed clock of
# MOONLEAF_SHOT_CLOCK (YYYY-MM-DDTHH:MM) when one is set, so that the pictures of one build are
# the same on any day.
wine_shot_host_options() {
    printf '%s\n' --report "$(wine_shot_path host.txt)"
    if [ -n "${MOONLEAF_SHOT_CLOCK:-}" ]; then printf '%s\n' --clock "$MOONLEAF_SHOT_CLOCK"; fi
}

# Polls a condition every fifth of a second for at most SECONDS; fails, naming WHAT and the step
# (WHO), when it never holds, or at once when the program of the picture (the process
# WINE_SHOT_PROGRAM, when set) has ended.
# usage: wine_wait_for WHO SECONDS WHAT COMMAND...
wine_wait_for() {
    local who="$1" seconds="$2" what="$3" i
    shift 3
    for ((i = 0; i < seconds * 5; i++)); do
        if "$@"; then return 0; fi
        if [ -n "${WINE_SHOT_PROGRAM:-}" ] && ! kill -0 "$WINE_SHOT_PROGRAM" 2>/dev/null; then
            echo "$who: the program ended before the $what" >&2
            return 1
        fi
        sleep 0.2
    done
    echo "$who: no $what within $seconds s" >&2
    return 1
}

# Sets WINE_SHOT_WINDOW to the Wine desktop's window once it shows on the current display.
wine_shot_desktop() {
    WINE_SHOT_WINDOW="$(xdotool search --name 'Wine desktop' 2>/dev/null | head -n 1 || true)"
    [ -n "$WINE_SHOT_WINDOW" ]
}

# The host has drawn the whole screen (the report's "painted"), and, with a fixed clock, its
# items read the clock's day.
wine_shot_painted() {
    local report="$WINE_SHOT_WORK/host.txt"
    grep -q '^painted' "$report" 2>/dev/null || return 1
    [ -z "${MOONLEAF_SHOT_CLOCK:-}" ] || grep -q "^clock-fixed [^ ]* ${MOONLEAF_SHOT_CLOCK%T*} " "$report"
}

# The PNG options of every picture: no time stamps, so that the same screen gives the same file.
wine_png=(-define "png:exclude-chunks=date,time")

# A picture of the Wine desktop (or of REGION of it, WxH+X+Y) written to OUT.
# usage: wine_grab OUT [REGION]
wine_grab() {
    if [ -n "${2:-}" ]; then
        import -window "$WINE_SHOT_WINDOW" -crop "$2" +repage "${wine_png[@]}" "$1"
    else
        import -window "$WINE_SHOT_WINDOW" "${wine_png[@]}" "$1"
    fi
}

# The number of pixels in which two pictures differ.
wine_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//' || true
}

# The desktop (or REGION of it) is still: the same in two pictures a fifth of a second apart.
# The last of them stays as WINE_SHOT_WORK/still.png.
# usage: wine_shot_still [REGION]
wine_shot_still() {
    wine_grab "$WINE_SHOT_WORK/before.png" "${1:-}"
    sleep 0.2
    wine_grab "$WINE_SHOT_WORK/still.png" "${1:-}"
    [ "$(wine_differing "$WINE_SHOT_WORK/before.png" "$WINE_SHOT_WORK/still.png")" = 0 ]
}

# The desktop (or REGION) is still and differs from the picture BASE in more than PIXELS pixels.
# usage: wine_shot_changed BASE PIXELS [REGION]
wine_shot_changed() {
    wine_shot_still "${3:-}" &&
        [ "$(wine_differing "$1" "$WINE_SHOT_WORK/still.png")" -gt "$2" ]
}

# The number of pixels of colour R,G,B in REGION of the desktop.
# usage: wine_shot_colour_count REGION R,G,B
wine_shot_colour_count() {
    wine_grab "$WINE_SHOT_WORK/colour.png" "$1"
    convert "$WINE_SHOT_WORK/colour.png" txt:- | grep -c "srgb($2)" || true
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
