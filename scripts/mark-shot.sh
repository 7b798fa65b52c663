#!/usr/bin/env bash
# shellcheck disable=SC2317 # the conditions of the waits are called through wine_wait_for
# A first mark, as a user makes it: the item installed in a prefix and shown in the stand-in host,
# a press held on a day until the day menu opens there, its first entry (the first category the
# menu lists) chosen with the keys, and the item as the host repaints it, written to OUT.png.
# Each step waits until the screen shows it, never for a fixed time; a step that does not come
# within its time-out ends the script with a message and exit 1.
# usage: mark-shot.sh BUILD_DIR SCREEN_CONFIG X,Y OUT.png MARK_RGB
# (X,Y a point of the day's number on the screen; MARK_RGB the colour of the mark that the repaint
# must show there, for example 176,64,0)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1" config="$2" point="$3" out="$4" mark="$5"
who="mark-shot $config"
wine_prepare_screen "$build" "$config"
shoot() {
    local options x="${point%,*}" y="${point#*,}"
    mapfile -t options < <(wine_shot_host_options)
    "$top/scripts/wine-run.sh" "$build/bin/todayhost.exe" --ready-delay 200 --poll 300 \
        "${options[@]}" >"$WINE_SHOT_WORK/host.log" 2>&1 &
    WINE_SHOT_PROGRAM=$!
    # The region below the press point, where the day menu opens (to its right, or to its left
    # where the screen ends).
    local region="60x40+$((x - 30))+$((y + 4))"
    marked() {
        [ "$(wine_shot_colour_count "14x10+$((x - 4))+$((y - 3))" "$mark")" -ge 20 ]
    }
    wine_wait_for "$who" 60 "Wine desktop" wine_shot_desktop &&
        wine_wait_for "$who" 60 "report of a paint" wine_shot_painted &&
        wine_wait_for "$who" 30 "still screen" wine_shot_still "$region" || return
    cp "$WINE_SHOT_WORK/still.png" "$WINE_SHOT_WORK/calm.png"
    xdotool mousemove --window "$WINE_SHOT_WINDOW" "$x" "$y" mousedown 1
    wine_wait_for "$who" 30 "day menu" wine_shot_changed "$WINE_SHOT_WORK/calm.png" 800 "$region" ||
        return
    xdotool key Down Return mouseup 1
    wine_wait_for "$who" 30 "mark in the colour $mark" marked || return
    wine_grab "$out"
    wine_stop "$config"
    wait "$WINE_SHOT_PROGRAM" || true
}
wine_with_display shoot || {
    sed 's/^/    /' "$WINE_SHOT_WORK/host.log" >&2
    exit 1
}
echo "$out"
