#!/usr/bin/env bash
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
wine_use_build "$build"
"$top/scripts/wine-prefix.sh" "$config"
"$top/scripts/install-item.sh" "$build" "$config"
export MOONLEAF_SCREEN="$config"
wine_stop "$config"
trap 'wine_stop "$config"' EXIT
wine_with_display bash -c '
    set -euo pipefail
    run="$1" host="$2" x="${3%,*}" y="${3#*,}" out="$4" mark="$5"
    work="$(mktemp -d)"
    trap "rm -rf \"$work\"" EXIT
    fail() { echo "mark-shot: $*" >&2; exit 1; }
    # Polls a condition every fifth of a second for at most the given seconds.
    wait_for() {
        local seconds="$1" what="$2"
        shift 2
        for ((i = 0; i < seconds * 5; i++)); do
            if "$@"; then return 0; fi
            sleep 0.2
        done
        fail "no $what within $seconds s"
    }
    "$run" "$host" --ready-delay 200 --poll 300 --quit-after 120000 --report "Z:${work//\//\\}\\host.txt" \
        >/dev/null 2>&1 &
    desktop() { win="$(xdotool search --name "Wine desktop" 2>/dev/null | head -n 1)"; [ -n "$win" ]; }
    wait_for 60 "Wine desktop" desktop
    shown() { grep -q "^watermark" "$work/host.txt" 2>/dev/null; }
    wait_for 60 "painted item" shown
    shot() { import -window "$win" "$1"; }
    # The region below the press point, where the day menu opens (to its right, or to its left
    # where the screen ends).
    region="60x40+$((x - 30))+$((y + 4))"
    menu_region() { shot "$work/now.png"; convert "$work/now.png" -crop "$region" +repage "$1"; }
    differing() {
        compare -metric AE "$1" "$2" null: 2>&1 | sed "s/[^0-9].*//" || true
    }
    # The screen is still: the region is the same in two pictures in a row.
    still() {
        menu_region "$work/before.png"
        sleep 0.2
        menu_region "$work/again.png"
        [ "$(differing "$work/before.png" "$work/again.png")" = 0 ]
    }
    opened() {
        menu_region "$work/after.png"
        [ "$(differing "$work/before.png" "$work/after.png")" -gt 800 ]
    }
    marked() {
        shot "$work/now.png"
        [ "$(convert "$work/now.png" -crop "14x10+$((x - 4))+$((y - 3))" txt:- |
            grep -c "srgb($mark)")" -ge 20 ]
    }
    wait_for 30 "still screen" still
    xdotool mousemove --window "$win" "$x" "$y" mousedown 1
    wait_for 30 "day menu" opened
    xdotool key Down Return mouseup 1
    wait_for 30 "mark in the colour $mark" marked
    shot "$out"
' mark-shot "$top/scripts/wine-run.sh" "$build/bin/todayhost.exe" "$point" "$out" "$mark"
echo "$out"
