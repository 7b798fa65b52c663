#!/usr/bin/env bash
# Takes the pictures of the item's two menus in the stand-in host, opened with the pointer as a
# user opens them: a tap on the calendar icon for the TapMenu; a press held on a day for the day
# menu, with the first three categories (named as the prefix names them) listed in it, after the
# day was tagged with the first one from that menu (the second hold shows it checked and takes
# the tag off again).
# usage: menu-shot.sh BUILD_DIR SCREEN_CONFIG TAPMENU.png DAYMENU.png ICON_X,Y DAY_X,Y
# (points on the screen, for example build/win 240x320@96 tap.png day.png 8,34 48,89)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1" config="$2" tapshot="$3" dayshot="$4" icon="$5" day="$6"
wine_use_build "$build"
"$top/scripts/wine-prefix.sh" "$config"
"$top/scripts/install-item.sh" "$build" "$config"
export MOONLEAF_SCREEN="$config"
run="$top/scripts/wine-run.sh"
key='HKLM\Software\Microsoft\Today\Items\Moonleaf'
quietly="$top/scripts/quietly.sh"
for n in 1 2 3 4 5 6; do
    shown=0
    [ "$n" -le 3 ] && shown=1
    "$quietly" "menu-shot: showinmenu $n" \
        "$run" reg add "$key" /v "cday${n}showinmenu" /t REG_DWORD /d "$shown" /f
done
"$quietly" "menu-shot: cday1txclr" "$run" reg add "$key" /v cday1txclr /t REG_DWORD /d 0x0000C000 /f
wine_stop "$config"
trap 'wine_stop "$config"' EXIT
shoot() {
    "$run" "$build/bin/todayhost.exe" --ready-delay 200 --poll 300 --quit-after 30000 2>/dev/null &
    local host=$!
    sleep 5
    local win
    win="$(wine_desktop_window 30)"
    [ -n "$win" ] || { echo "menu-shot: the Wine desktop did not show" >&2; return 1; }
    # The TapMenu: a tap on the icon square.
    xdotool mousemove --window "$win" "${icon%,*}" "${icon#*,}" click 1
    sleep 1
    import -window "$win" "$tapshot"
    xdotool key Escape
    sleep 1
    # The day menu: a press held past the hold time; the first entry tags the day.
    xdotool mousemove --window "$win" "${day%,*}" "${day#*,}" mousedown 1
    sleep 1.5
    xdotool key Down Return mouseup 1
    sleep 2
    xdotool mousedown 1
    sleep 1.5
    import -window "$win" "$dayshot"
    xdotool key Down Return mouseup 1
    sleep 1
    wine_stop "$config"
    wait "$host" || true
}
wine_with_display shoot
for picture in "$tapshot" "$dayshot"; do
    [ -s "$picture" ] || { echo "menu-shot $config: no picture was written to $picture" >&2; exit 1; }
done
echo "$tapshot"
echo "$dayshot"
