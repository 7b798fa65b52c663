#!/usr/bin/env bash
# Shows the item in the stand-in Today host on one device screen.
# usage: run.sh BUILD_DIR SCREEN DPI TEXT   (for example build/win 240x320 96 dark)
# With a display the host opens in a window until it is closed; without one it runs in an X
# server of its own, and a screenshot is written to build/shots/ and its path printed.
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
build="$1" screen="$2" dpi="$3" text="$4"
case "$screen" in 240x320|320x240|480x640|640x480) ;; *) echo "run: SCREEN must be 240x320, 320x240, 480x640 or 640x480" >&2; exit 2 ;; esac
case "$dpi" in 96|192) ;; *) echo "run: DPI must be 96 or 192" >&2; exit 2 ;; esac
case "$text" in dark|light) ;; *) echo "run: TEXT must be dark or light" >&2; exit 2 ;; esac
wine_use_build "$build"
config="$screen@$dpi"
"$wine_top/scripts/wine-prefix.sh" "$config"
"$wine_top/scripts/install-item.sh" "$build" "$config"
export MOONLEAF_SCREEN="$config"
run="$wine_top/scripts/wine-run.sh"
host="$build/bin/todayhost.exe"
# A Wine desktop started for another display would swallow the host's window: start afresh.
wine_stop "$config"
trap 'wine_stop "$config"' EXIT

if [ -n "${DISPLAY:-}" ]; then
    "$run" "$host" --text "$text"
    exit
fi

mkdir -p "$wine_top/build/shots"
shot="$wine_top/build/shots/today-$screen-$dpi-$text.png"
shoot() {
    "$run" "$host" --text "$text" --ready-delay 200 --poll 300 --quit-after 8000 2>/dev/null &
    local host_pid=$!
    sleep 5
    local win
    win="$(wine_desktop_window 30)"
    if [ -n "$win" ]; then import -window "$win" "$shot"; else import -window root "$shot"; fi
    wait "$host_pid"
}
wine_with_display shoot
echo "$shot"
