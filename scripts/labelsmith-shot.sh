#!/usr/bin/env bash
# Takes a picture of labelsmith on one device screen, started from the item's folder as the item
# starts it, with the category names the prefix holds. A step that fails says why.
# usage: labelsmith-shot.sh BUILD_DIR SCREEN_CONFIG OUTPUT.png [COMMAND_LINE]
# (for example build/win 240x320@96 docs/labelsmith-240x320.png 57; no command line shows the
# error screen)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
build="$1" config="$2" out="$3" line="${4:-}"
wine_use_build "$build"
"$wine_top/scripts/wine-prefix.sh" "$config"
"$wine_top/scripts/install-item.sh" "$build" "$config"
export MOONLEAF_SCREEN="$config"
run="$wine_top/scripts/wine-run.sh"
wine_stop "$config"
trap 'wine_stop "$config"' EXIT
program='C:\Program Files\Moonleaf\labelsmith.exe'
shoot() {
    # shellcheck disable=SC2086 # the command line is one word or none
    "$run" "$program" $line 2>/dev/null &
    local program_pid=$!
    sleep 4
    local win
    win="$(wine_desktop_window 30)"
    if [ -n "$win" ]; then import -window "$win" "$out"; else import -window root "$out"; fi
    wine_stop "$config"
    wait "$program_pid" || true
}
wine_with_display shoot
[ -s "$out" ] || { echo "labelsmith-shot $config: no picture was written to $out" >&2; exit 1; }
echo "$out"
