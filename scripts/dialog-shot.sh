#!/usr/bin/env bash
# Shows the item in the stand-in host on one device screen, opens an options dialog through the
# item's command, and writes a screenshot of the screen with the dialog open.
# usage: dialog-shot.sh BUILD_DIR SCREEN_CONFIG COMMAND OUTPUT.png   (for example 240x320@96)
# The item must have been installed into the screen's prefix (scripts/install-item.sh).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1" config="$2" command="$3" out="$4"
export MOONLEAF_SCREEN="$config"
stop_wine() { WINEPREFIX="$top/build/wine/$config" /usr/lib/wine/wineserver -k 2>/dev/null || true; }
stop_wine
trap stop_wine EXIT
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    "$1" "$2" --ready-delay 200 --poll 300 --command "$3" --quit-after 9000 2>/dev/null &
    host=$!
    sleep 5
    win=$(xdotool search --name "Wine desktop" | head -n 1 || true)
    if [ -n "$win" ]; then import -window "$win" "$4"; else import -window root "$4"; fi
    wait "$host" || true
' shot "$top/scripts/wine-run.sh" "$build/bin/todayhost.exe" "$command" "$out" 2>/dev/null
