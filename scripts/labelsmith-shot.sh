#!/usr/bin/env bash
# Takes a picture of labelsmith on one device screen, started from the item's folder as the item
# starts it, with the category names the prefix holds, once its screen has shown and is still.
# A step that fails says why.
# usage: labelsmith-shot.sh BUILD_DIR SCREEN_CONFIG OUTPUT.png [COMMAND_LINE]
# (for example build/win 240x320@96 docs/labelsmith-240x320.png 57; no command line shows the
# error screen)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
build="$1" config="$2" out="$3" line="${4:-}"
who="labelsmith-shot $config $line"
wine_prepare_screen "$build" "$config"
program='C:\Program Files\Moonleaf\labelsmith.exe'
# labelsmith has drawn its screen: the desktop, one colour when empty, shows more than two.
drawn() {
    wine_shot_still && [ "$(identify -format %k "$WINE_SHOT_WORK/still.png")" -gt 2 ]
}
shoot() {
    # shellcheck disable=SC2086 # the command line is one word or none
    "$wine_top/scripts/wine-run.sh" "$program" $line >"$WINE_SHOT_WORK/program.log" 2>&1 &
    WINE_SHOT_PROGRAM=$!
    if ! { wine_wait_for "$who" 60 "Wine desktop" wine_shot_desktop &&
        wine_wait_for "$who" 60 "drawn and still screen" drawn; }; then
        sed 's/^/    /' "$WINE_SHOT_WORK/program.log" >&2
        return 1
    fi
    cp "$WINE_SHOT_WORK/still.png" "$out"
    wine_stop "$config"
    wait "$WINE_SHOT_PROGRAM" || true
}
wine_with_display shoot
[ -s "$out" ] || { echo "$who: no picture was written to $out" >&2; exit 1; }
echo "$out"
