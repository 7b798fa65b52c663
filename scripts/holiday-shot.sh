#!/usr/bin/env bash
# Takes the picture of another country's holidays on the item: the German holiday file that
# `moonleaf-tool import-ics` made from resources/calendars/feiertage-deutschland.ics, installed
# as fete3.txt and chosen with hdcountry 6, on a 480x640 screen. The months shown are moved to
# October-December 2025 with taps on the item's previous-month arrow, as a user moves them.
# The picture keeps the top of the screen, where the item is. It is made in a prefix of its own,
# a first installation made afresh and removed again, so no other prefix changes.
# usage: holiday-shot.sh BUILD_DIR OUT.png [PREVIOUS_ARROW_X,Y]
# (make the README's picture with: scripts/holiday-shot.sh build/win
#  docs/holidays-germany-480x640.png 199,64)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1" out="$2" arrow="${3:-}"
wine_use_build "$build"
config=shots/holidays/480x640@192
wine_stop "$config"
rm -rf "$(wine_prefix "$config")"
"$top/scripts/wine-prefix.sh" "$config"
"$top/scripts/install-item.sh" "$build" "$config"
export MOONLEAF_SCREEN="$config"
run="$top/scripts/wine-run.sh"
folder="$(wine_prefix "$config")/drive_c/Program Files/Moonleaf"
cp "$top/resources/calendars/feiertage-deutschland.txt" "$folder/fete3.txt"
key='HKLM\Software\Microsoft\Today\Items\Moonleaf'
"$top/scripts/quietly.sh" "holiday-shot: hdcountry" "$run" reg add "$key" /v hdcountry /t REG_SZ /d 6 /f
"$top/scripts/quietly.sh" "holiday-shot: nummondisp" "$run" reg add "$key" /v nummondisp /t REG_SZ /d 3 /f
"$top/scripts/quietly.sh" "holiday-shot: startlastm" "$run" reg add "$key" /v startlastm /t REG_SZ /d 11 /f
"$top/scripts/quietly.sh" "holiday-shot: uilang" "$run" reg add "$key" /v uilang /t REG_SZ /d 1 /f
# Months from the current one back to October 2025, the first month of the picture.
taps=$(( ($(date -u +%Y) * 12 + 10#$(date -u +%m)) - (2025 * 12 + 10) ))
trap 'wine_stop "$config"; rm -rf "$(wine_prefix "$config")"' EXIT
shoot() {
    "$run" "$build/bin/todayhost.exe" --ready-delay 200 --poll 300 --quit-after 60000 2>/dev/null &
    local host=$!
    sleep 5
    local win
    win="$(wine_desktop_window 30)"
    [ -n "$win" ] || { echo "holiday-shot: the Wine desktop did not show" >&2; return 1; }
    if [ -n "$arrow" ]; then
        for ((i = 0; i < taps; i++)); do
            xdotool mousemove --window "$win" "${arrow%,*}" "${arrow#*,}" click 1
            sleep 0.3
        done
        sleep 1
    fi
    import -window "$win" -crop 480x220+0+0 +repage "$out"
    wine_stop "$config"
    wait "$host" || true
}
wine_with_display shoot
[ -s "$out" ] || { echo "holiday-shot: no picture was written to $out" >&2; exit 1; }
echo "$out"
