#!/usr/bin/env bash
# Remakes the README pictures: the item in the stand-in host on each device screen, in a dark
# and a light theme side by side, written to docs/today-WIDTHxHEIGHT.png; and the options
# dialogs, portrait on 240x320 beside landscape on 320x240, written to docs/dialogs/NAME.png
# (the months and day-colours dialogs also on 480x640 at 192 dots per inch); the item's two
# menus on 240x320, written to docs/menus/; and with the item speaking English (uilang 1) every
# options dialog, the two menus and labelsmith under docs/dialogs/en/.
# usage: shots.sh BUILD_DIR
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1"
wine_use_build "$build"
mkdir -p "$top/docs"
for config in 240x320@96 320x240@96 480x640@192 640x480@192; do
    screen="${config%@*}" dpi="${config#*@}"
    dark="$(DISPLAY= "$top/scripts/run.sh" "$build" "$screen" "$dpi" dark | tail -n 1)"
    light="$(DISPLAY= "$top/scripts/run.sh" "$build" "$screen" "$dpi" light | tail -n 1)"
    convert "$dark" "$light" -background white -splice 8x0 +append -chop 8x0 \
        "$top/docs/today-$screen.png"
    echo "$top/docs/today-$screen.png"
done

# labelsmith: the list of names on a small and a large screen, and the error screen of a start
# without the launch code.
for config in 240x320@96 480x640@192; do
    "$top/scripts/labelsmith-shot.sh" "$build" "$config" "$top/docs/labelsmith-${config%@*}.png" 57
done
"$top/scripts/labelsmith-shot.sh" "$build" 240x320@96 "$top/docs/labelsmith-error.png"

# The options dialogs, opened through the item's commands.
dialogs=(months:40051 language:40055 miscellaneous:40046 day-background:40054
    scheduler:40102 about:40016 day-colours:40053 category:40081 appointment:40089
    past-days:40093 position:40095 appointment-position:40098 height:40100)
mkdir -p "$top/docs/dialogs"
# The category dialog shows the name of its category (the third, as labelsmith names it).
for config in 240x320@96 320x240@96; do
    MOONLEAF_SCREEN="$config" "$top/scripts/wine-run.sh" reg add \
        'HKLM\Software\Microsoft\Today\Items\Moonleaf\customdate3' \
        /v cday3name /t REG_SZ /d "誕生日" /f >/dev/null 2>&1
    wine_stop "$config"
done
work="$(mktemp -d)"
# The pictures in English change the prefixes' uilang; they get the Japanese texts of a first
# installation back however the script ends.
japanese_again() {
    for config in 240x320@96 320x240@96; do "$top/scripts/set-uilang.sh" "$config" 2 || true; done
    rm -rf "$work"
}
trap japanese_again EXIT
# Portrait on 240x320 beside landscape on 320x240.
dialog_pair() {
    local command="$1" out="$2"
    "$top/scripts/dialog-shot.sh" "$build" 240x320@96 "$command" "$work/portrait.png" &
    "$top/scripts/dialog-shot.sh" "$build" 320x240@96 "$command" "$work/landscape.png"
    wait
    convert "$work/portrait.png" "$work/landscape.png" -background white \
        -splice 8x0 +append -chop 8x0 "$out"
    echo "$out"
}
for config in 240x320@96 320x240@96; do "$top/scripts/set-uilang.sh" "$config" 2; done
for entry in "${dialogs[@]}"; do
    dialog_pair "${entry#*:}" "$top/docs/dialogs/${entry%%:*}.png"
done
for entry in months:40051 day-colours:40053; do
    name="${entry%%:*}" command="${entry#*:}"
    "$top/scripts/dialog-shot.sh" "$build" 480x640@192 "$command" \
        "$top/docs/dialogs/$name-480x640.png"
    echo "$top/docs/dialogs/$name-480x640.png"
done

# The two menus on 240x320: the icon square at (8, 34), a day of the third week at (54, 88).
mkdir -p "$top/docs/menus"
"$top/scripts/menu-shot.sh" "$build" 240x320@96 "$top/docs/menus/tap-menu.png" \
    "$top/docs/menus/day-menu.png" 8,34 54,88

# In English: every options dialog, the two menus and labelsmith.
mkdir -p "$top/docs/dialogs/en"
for config in 240x320@96 320x240@96; do "$top/scripts/set-uilang.sh" "$config" 1; done
for entry in "${dialogs[@]}"; do
    dialog_pair "${entry#*:}" "$top/docs/dialogs/en/${entry%%:*}.png"
done
"$top/scripts/menu-shot.sh" "$build" 240x320@96 "$top/docs/dialogs/en/tap-menu.png" \
    "$top/docs/dialogs/en/day-menu.png" 8,34 54,88
"$top/scripts/labelsmith-shot.sh" "$build" 240x320@96 "$top/docs/dialogs/en/labelsmith.png" 57
"$top/scripts/labelsmith-shot.sh" "$build" 240x320@96 "$top/docs/dialogs/en/labelsmith-error.png"
