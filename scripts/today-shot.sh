#!/usr/bin/env bash
# Takes a picture of the item in the stand-in host on one device screen, under Xvfb.
# usage: today-shot.sh BUILD_DIR SCREEN_CONFIG TEXT OUTPUT.png
# (SCREEN_CONFIG: [FOLDER/]WIDTHxHEIGHT@DPI; TEXT: dark or light). The item must have been
# installed into the screen's prefix (scripts/install-item.sh). A step that fails says why.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1" config="$2" text="$3" out="$4"
export MOONLEAF_SCREEN="$config"
# A Wine desktop started for another display would swallow the host's window: start afresh.
stop_wine() { WINEPREFIX="$top/build/wine/$config" /usr/lib/wine/wineserver -k 2>/dev/null || true; }
stop_wine
trap stop_wine EXIT
"$top/scripts/quietly.sh" "today-shot $config $text" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    "$1" "$2" --text "$3" --ready-delay 200 --poll 300 --quit-after 8000 &
    host=$!
    sleep 5
    win=$(xdotool search --name "Wine desktop" | head -n 1 || true)
    if [ -n "$win" ]; then import -window "$win" "$4"; else import -window root "$4"; fi
    wait "$host"
' shot "$top/scripts/wine-run.sh" "$build/bin/todayhost.exe" "$text" "$out"
[ -s "$out" ] || { echo "today-shot $config $text: no picture was written to $out" >&2; exit 1; }
