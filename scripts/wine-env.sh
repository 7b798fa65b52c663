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

# The environment of a program in the prefix of one screen. Where the run gave the prefix an X
# display of its own (MOONLEAF_DISPLAYS, a list of CONFIG=:N, scripts/wine-ctest.sh), the program
# uses that display, where the prefix's Wine server and desktop are.
wine_enter() {
    export WINEPREFIX="$WINE_ROOT/$1" WINEARCH="$WINE_ARCH"
    export WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
    local entry
    for entry in ${MOONLEAF_DISPLAYS:-}; do
        if [ "${entry%=*}" = "$1" ]; then export DISPLAY="${entry#*=}"; fi
    done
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

# Makes a script's own screen CONFIG afresh (a folder of its own, so that no suite's prefix is
# disturbed): its server stopped, the prefix removed, made again from the template and warmed.
wine_fresh_prefix() {
    wine_stop "$1"
    rm -rf "$(wine_prefix "$1")"
    "$wine_top/scripts/wine-prefix.sh" "$1"
    wine_warm "$1"
}

# Starts an X server of its own: Xvfb chooses a free display number itself and reports it, so
# that servers started at the same moment (two checkouts, two engineers, one per prefix) never
# take the same display. Sets WINE_XVFB_DISPLAY (":N"), WINE_XVFB_PID and WINE_XVFB_WATCH (a
# watcher that ends the server with this script, however it ends: Ctrl+C included, which
# background programs do not see). The screen leaves room beside the desktop, which opens at its
# top left, for the real-input tests to move it into.
wine_start_xvfb() {
    local fifo display
    fifo="$(mktemp -u "${TMPDIR:-/tmp}/moonleaf-xvfb.XXXXXX")"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 2048x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    WINE_XVFB_PID=$!
    if ! read -r display <"$fifo" || [ -z "$display" ]; then
        rm -f "$fifo"
        kill "$WINE_XVFB_PID" 2>/dev/null || true
        echo "wine: Xvfb did not start" >&2
        return 1
    fi
    rm -f "$fifo"
    WINE_XVFB_DISPLAY=":$display"
    (while kill -0 $$ 2>/dev/null; do sleep 1; done; kill "$WINE_XVFB_PID" 2>/dev/null) &
    WINE_XVFB_WATCH=$!
}

# Ends an X server that wine_start_xvfb started: wine_end_xvfb PID WATCH.
wine_end_xvfb() {
    kill "$2" "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Runs a command inside an X server of its own (wine_start_xvfb), with DISPLAY set. The command's
# exit status is returned.
wine_with_display() {
    local status=0
    wine_start_xvfb || return 1
    local xvfb="$WINE_XVFB_PID" watch="$WINE_XVFB_WATCH"
    DISPLAY="$WINE_XVFB_DISPLAY" "$@" || status=$?
    wine_end_xvfb "$xvfb" "$watch"
    return "$status"
}

# Sets the clock of the Wine programs started from here on to a date and time that date -d reads,
# running on from there at the machine's pace: one offset for all of them, so that they agree on
# when a minute or a day turns (wine_date gives the scripts the same clock). Debian's libfaketime
# moves the wall clock of the 32-bit programs (the i386 Wine loader and what runs in it); the
# 32-bit Wine reads it through glibc's 64-bit time calls, which libfaketime leaves alone, so a
# small library of ours (tests/clock/time64_bridge.c) is preloaded before it to pass those calls
# through it. The monotonic clocks, which time-outs and tick counts use, stay the machine's. The
# 64-bit programs (the Wine server, the X server, the tools) keep the machine's clock: a Wine
# server under libfaketime leaves its 32-bit clients waiting forever. Both widths find a library
# of each name in build/clock (the loader's $LIB), the 64-bit ones without effect.
wine_set_clock() {
    local target now dir
    if ! target="$(date -d "$1" +%s 2>/dev/null)"; then
        echo "wine: the clock '$1' is no date and time that date -d reads" >&2
        return 2
    fi
    local faketime=/usr/lib/i386-linux-gnu/faketime/libfaketime.so.1
    [ -f "$faketime" ] || {
        echo "wine: no 32-bit libfaketime (libfaketime:i386, which scripts/deps.sh installs)" >&2
        return 2
    }
    for dir in 32:i386-linux-gnu 64:x86_64-linux-gnu; do
        local lib="$wine_top/build/clock/lib/${dir#*:}/libmoonleaf-clock.so"
        if [ ! "$lib" -nt "$wine_top/tests/clock/time64_bridge.c" ]; then
            mkdir -p "$(dirname "$lib")"
            gcc "-m${dir%%:*}" -O2 -Wall -Wextra -Werror -shared -fPIC -o "$lib" \
                "$wine_top/tests/clock/time64_bridge.c" || return 2
        fi
    done
    ln -sf "$faketime" "$wine_top/build/clock/lib/i386-linux-gnu/libmoonleaf-faketime.so"
    ln -sf libmoonleaf-clock.so "$wine_top/build/clock/lib/x86_64-linux-gnu/libmoonleaf-faketime.so"
    now="$(date +%s)"
    # shellcheck disable=SC2016 # $LIB is the loader's: each program's own library folder
    LD_PRELOAD="$wine_top/build/clock/\$LIB/libmoonleaf-clock.so:$wine_top/build/clock/\$LIB/libmoonleaf-faketime.so${LD_PRELOAD:+:$LD_PRELOAD}"
    FAKETIME="$(printf '%+ds' $((target - now)))"
    MOONLEAF_CLOCK_OFFSET=$((target - now))
    export LD_PRELOAD FAKETIME DONT_FAKE_MONOTONIC=1 MOONLEAF_CLOCK_OFFSET
    echo "wine: the clock of this run starts at $(wine_date '+%Y-%m-%d %H:%M:%S %Z')"
}

# date with the clock of the Wine programs (wine_set_clock; the machine's when none was set):
# wine_date [+FORMAT].
wine_date() {
    date -d "@$(($(date +%s) + ${MOONLEAF_CLOCK_OFFSET:-0}))" "$@"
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
