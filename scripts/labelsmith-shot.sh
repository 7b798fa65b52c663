#!/usr/bin/env bash
# Takes a picture of labelsmith on one device screen, started from the item's folder as the item
# starts it, with the category names the prefix holds. A step that fails says why.
# usage: labelsmith-shot.sh BUILD_DIR SCREEN_CONFIG OUTPUT.png [COMMAND_LINE]
# (for example build/win 240x320@96 docs/labelsmith-240x320.png 57; no command line shows the
# error screen)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1" config="$2" out="$3" line="${4:-}"
"$top/scripts/wine-prefix.sh" "$config"
"$top/scripts/install-item.sh" "$build" "$config"
export MOONLEAF_SCREEN="$config"
run="$top/scripts/wine-run.sh"
stop_wine() { WINEPREFIX="$top/build/wine/$config" /usr/lib/wine/wineserver -k 2>/dev/null || true; }
stop_wine
trap stop_wine EXIT
program='C:\Program Files\Moonleaf\labelsmith.exe'
"$top/scripts/quietly.sh" "labelsmith-shot $config" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    "$1" "$2" $3 &
    sleep 4
    win=$(xdotool search --name "Wine desktop" | head -n 1 || true)
    if [ -n "$win" ]; then import -window "$win" "$4"; else import -window root "$4"; fi
    WINEPREFIX="$5" /usr/lib/wine/wineserver -k 2>/dev/null || true
    wait || true
' shot "$run" "$program" "$line" "$out" "$top/build/wine/$config"
[ -s "$out" ] || { echo "labelsmith-shot $config: no picture was written to $out" >&2; exit 1; }
echo "$out"
