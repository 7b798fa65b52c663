#!/usr/bin/env bash
# Takes a picture of the stand-in host with the item on one device screen, under Xvfb: the
# item alone, or with an options dialog open when the host options carry --command ID.
# usage: host-shot.sh BUILD_DIR SCREEN_CONFIG OUTPUT.png [HOST OPTIONS...]
# (SCREEN_CONFIG: [FOLDER/]WIDTHxHEIGHT@DPI; for example build/win 240x320@96 shot.png --text
# light). The item must have been installed into the screen's prefix (scripts/install-item.sh).
# A step that fails says why.
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1" config="$2" out="$3"
shift 3
wine_use_build "$build"
export MOONLEAF_SCREEN="$config"
# A Wine desktop started for another display would swallow the host's window: start afresh.
wine_stop "$config"
trap 'wine_stop "$config"' EXIT
wine_with_display "$top/scripts/quietly.sh" "host-shot $config $*" bash -c '
    set -euo pipefail
    run="$1" program="$2" out="$3"
    shift 3
    "$run" "$program" --ready-delay 200 --poll 300 --quit-after 9000 "$@" &
    host=$!
    sleep 5
    win=$(xdotool search --name "Wine desktop" | head -n 1 || true)
    if [ -n "$win" ]; then import -window "$win" "$out"; else import -window root "$out"; fi
    wait "$host"
' shot "$top/scripts/wine-run.sh" "$build/bin/todayhost.exe" "$out" "$@"
[ -s "$out" ] || { echo "host-shot $config $*: no picture was written to $out" >&2; exit 1; }
