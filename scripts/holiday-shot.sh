#!/usr/bin/env bash
# Takes the picture of another country's holidays on the item: the German holiday file that
# `moonleaf-tool import-ics` made from resources/calendars/feiertage-deutschland.ics, installed
# as fete3.txt and chosen with hdcountry 6, on a 480x640 screen. The months shown are moved to
# October-December 2025 with taps on the item's previous-month arrow, as a user moves them, each
# tap waited for until the screen has changed and is still. The picture keeps the top of the
# screen, where the item is. It is made in a prefix of its own, a first installation made afresh
# and removed again, so no other prefix changes. With MOONLEAF_SHOT_CLOCK set the host's clock
# stands at that time, and the taps go back from its month.
# usage: holiday-shot.sh BUILD_DIR OUT.png [PREVIOUS_ARROW_X,Y]
# (make the README's picture with: scripts/holiday-shot.sh build/win
#  docs/holidays-germany-480x640.png 199,64)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1" out="$2" arrow="${3:-}"
who="holiday-shot"
case "$arrow" in "" | [0-9]*,[0-9]*) ;; *)
    echo "$who: the previous-month arrow must be a point X,Y (not '$arrow')" >&2
    exit 2
    ;;
esac
wine_use_build "$build"
config=shots/holidays/480x640@192
wine_stop "$config"
rm -rf "$(wine_prefix "$config")"
run="$top/scripts/wine-run.sh"
german_holidays() {
    local folder key='HKLM\Software\Microsoft\Today\Items\Moonleaf' value
    folder="$(wine_prefix "$config")/drive_c/Program Files/Moonleaf"
    cp "$top/resources/calendars/feiertage-deutschland.txt" "$folder/fete3.txt" || return
    for value in hdcountry:6 nummondisp:3 startlastm:11 uilang:1; do
        "$top/scripts/quietly.sh" "$who: ${value%:*}" \
            "$run" reg add "$key" /v "${value%:*}" /t REG_SZ /d "${value#*:}" /f || return
    done
}
wine_prepare_screen "$build" "$config" german_holidays
trap 'wine_end_screen; rm -rf "$(wine_prefix "$config")"; rmdir "$(dirname "$(wine_prefix "$config")")" 2>/dev/null || true' EXIT
# Months from the clock's one back to October 2025, the first month of the picture.
month="${MOONLEAF_SHOT_CLOCK:-$(date +%Y-%m)}"
taps=$(((10#${month:0:4} * 12 + 10#${month:5:2}) - (2025 * 12 + 10)))
shoot() {
    local options i
    mapfile -t options < <(wine_shot_host_options)
    "$run" "$build/bin/todayhost.exe" --ready-delay 200 --poll 300 "${options[@]}" \
        >"$WINE_SHOT_WORK/host.log" 2>&1 &
    WINE_SHOT_PROGRAM=$!
    wine_wait_for "$who" 60 "Wine desktop" wine_shot_desktop &&
        wine_wait_for "$who" 60 "report of a paint" wine_shot_painted &&
        wine_wait_for "$who" 30 "still screen" wine_shot_still || return
    if [ -n "$arrow" ]; then
        for ((i = 1; i <= taps; i++)); do
            cp "$WINE_SHOT_WORK/still.png" "$WINE_SHOT_WORK/calm.png"
            xdotool mousemove --window "$WINE_SHOT_WINDOW" "${arrow%,*}" "${arrow#*,}" click 1
            wine_wait_for "$who" 30 "month shown after tap $i of $taps" \
                wine_shot_changed "$WINE_SHOT_WORK/calm.png" 100 || return
        done
    fi
    convert "$WINE_SHOT_WORK/still.png" -crop 480x220+0+0 +repage "${wine_png[@]}" "$out"
    wine_stop "$config"
    wait "$WINE_SHOT_PROGRAM" || true
}
wine_with_display shoot || {
    sed 's/^/    /' "$WINE_SHOT_WORK/host.log" >&2
    exit 1
}
[ -s "$out" ] || { echo "$who: no picture was written to $out" >&2; exit 1; }
echo "$out"
