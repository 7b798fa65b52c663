#!/usr/bin/env bash
# shellcheck disable=SC2317 # the conditions of the waits are called through wine_wait_for
# Takes the pictures of the item's two menus in the stand-in host, opened with the pointer as a
# user opens them: a tap on the calendar icon for the TapMenu; a press held on a day for the day
# menu, with the first three categories (named as the prefix names them) listed in it, after the
# day was tagged with the first one from that menu (the second hold shows it checked and takes
# the tag off again). Each step waits until the screen shows it, never for a fixed time.
# usage: menu-shot.sh BUILD_DIR SCREEN_CONFIG TAPMENU.png DAYMENU.png ICON_X,Y DAY_X,Y
# (points on the screen, for example build/win 240x320@96 tap.png day.png 8,34 48,89)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1" config="$2" tapshot="$3" dayshot="$4" icon="$5" day="$6"
who="menu-shot $config"
run="$top/scripts/wine-run.sh"
key='HKLM\Software\Microsoft\Today\Items\Moonleaf'
# The first category's background on a first installation, which a tagged day shows.
tag_colour=176,64,0
categories_in_menu() {
    local n shown
    for n in 1 2 3 4 5 6; do
        shown=0
        [ "$n" -le 3 ] && shown=1
        "$top/scripts/quietly.sh" "$who: showinmenu $n" \
            "$run" reg add "$key" /v "cday${n}showinmenu" /t REG_DWORD /d "$shown" /f || return
    done
    "$top/scripts/quietly.sh" "$who: cday1txclr" \
        "$run" reg add "$key" /v cday1txclr /t REG_DWORD /d 0x0000C000 /f
}
wine_prepare_screen "$build" "$config" categories_in_menu
shoot() {
    local options x="${day%,*}" y="${day#*,}"
    mapfile -t options < <(wine_shot_host_options)
    "$run" "$build/bin/todayhost.exe" --ready-delay 200 --poll 300 "${options[@]}" \
        >"$WINE_SHOT_WORK/host.log" 2>&1 &
    WINE_SHOT_PROGRAM=$!
    local number="14x10+$((x - 4))+$((y - 3))"
    tagged() { [ "$(wine_shot_colour_count "$number" "$tag_colour")" -ge 20 ]; }
    untagged() { [ "$(wine_shot_colour_count "$number" "$tag_colour")" = 0 ]; }
    wine_wait_for "$who" 60 "Wine desktop" wine_shot_desktop &&
        wine_wait_for "$who" 60 "report of a paint" wine_shot_painted &&
        wine_wait_for "$who" 30 "still screen" wine_shot_still || return
    # The hold toggles the tag: the day must not carry it yet.
    untagged || { echo "$who: the day at $day carries the first category already" >&2; return 1; }
    local calm="$WINE_SHOT_WORK/calm.png"
    cp "$WINE_SHOT_WORK/still.png" "$calm"
    # The TapMenu: a tap on the icon square; Escape closes it again.
    xdotool mousemove --window "$WINE_SHOT_WINDOW" "${icon%,*}" "${icon#*,}" click 1
    wine_wait_for "$who" 30 "TapMenu" wine_shot_changed "$calm" 400 || return
    cp "$WINE_SHOT_WORK/still.png" "$tapshot"
    xdotool key Escape
    wine_wait_for "$who" 30 "closed TapMenu" wine_shot_changed "$tapshot" 400 || return
    # The day menu: a press held past the hold time; its first entry tags the day, which the
    # host's next refresh shows.
    cp "$WINE_SHOT_WORK/still.png" "$calm"
    xdotool mousemove --window "$WINE_SHOT_WINDOW" "$x" "$y" mousedown 1
    wine_wait_for "$who" 30 "day menu" wine_shot_changed "$calm" 400 || return
    xdotool key Down Return mouseup 1
    wine_wait_for "$who" 30 "tag in the colour $tag_colour" tagged || return
    wine_wait_for "$who" 30 "still screen" wine_shot_still || return
    cp "$WINE_SHOT_WORK/still.png" "$calm"
    # Held again: the menu shows the tag checked; its first entry takes the tag off.
    xdotool mousedown 1
    wine_wait_for "$who" 30 "day menu with the tag" wine_shot_changed "$calm" 400 || return
    cp "$WINE_SHOT_WORK/still.png" "$dayshot"
    xdotool key Down Return mouseup 1
    wine_wait_for "$who" 30 "tag taken off" untagged || return
    wine_stop "$config"
    wait "$WINE_SHOT_PROGRAM" || true
}
wine_with_display shoot || {
    sed 's/^/    /' "$WINE_SHOT_WORK/host.log" >&2
    exit 1
}
for picture in "$tapshot" "$dayshot"; do
    [ -s "$picture" ] || { echo "$who: no picture was written to $picture" >&2; exit 1; }
done
echo "$tapshot"
echo "$dayshot"
