#!/usr/bin/env bash
# Shows the item in the stand-in Today host on one device screen.
# usage: run.sh BUILD_DIR SCREEN DPI TEXT   (for example build/win 240x320 96 dark)
# With a display the host opens in a window until it is closed; without one it runs under Xvfb,
# and a screenshot is written to build/shots/ and its path printed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1" screen="$2" dpi="$3" text="$4"
case "$screen" in 240x320|320x240|480x640|640x480) ;; *) echo "run: SCREEN must be 240x320, 320x240, 480x640 or 640x480" >&2; exit 2 ;; esac
case "$dpi" in 96|192) ;; *) echo "run: DPI must be 96 or 192" >&2; exit 2 ;; esac
case "$text" in dark|light) ;; *) echo "run: TEXT must be dark or light" >&2; exit 2 ;; esac
config="$screen@$dpi"
"$top/scripts/wine-prefix.sh" "$config"
"$top/scripts/install-item.sh" "$build" "$config"
export MOONLEAF_SCREEN="$config"
host="$build/bin/todayhost.exe"
# A Wine desktop started for another display would swallow the host's window: start afresh.
stop_wine() { WINEPREFIX="$top/build/wine/$config" /usr/lib/wine/wineserver -k 2>/dev/null || true; }
stop_wine
trap stop_wine EXIT

if [ -n "${DISPLAY:-}" ]; then
    exec "$top/scripts/wine-run.sh" "$host" --text "$text"
fi

mkdir -p "$top/build/shots"
shot="$top/build/shots/today-$screen-$dpi-$text.png"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    "$1" "$2" --text "$3" --ready-delay 200 --poll 300 --quit-after 8000 2>/dev/null &
    host=$!
    sleep 5
    win=$(xdotool search --name "Wine desktop" | head -n 1 || true)
    if [ -n "$win" ]; then import -window "$win" "$4"; else import -window root "$4"; fi
    wait "$host"
' run "$top/scripts/wine-run.sh" "$host" "$text" "$shot" 2>/dev/null
echo "$shot"
