#!/usr/bin/env bash
# Remakes the README pictures: the item in the stand-in host on each device screen, in a dark
# and a light theme side by side, written to docs/today-WIDTHxHEIGHT.png; and the options
# dialogs, portrait on 240x320 beside landscape on 320x240, written to docs/dialogs/NAME.png
# (the months and day-colours dialogs also on 480x640 at 192 dots per inch); the item's two
# menus on 240x320, written to docs/menus/; and with the item speaking English (uilang 1) every
# options dialog, the two menus and labelsmith under docs/dialogs/en/.
#
# The pictures come from prefixes of their own (build/wine/shots/), made afresh for each run as
# a first installation makes them: the shipped options and holiday files, and six example
# category names. The prefixes of make run and of the tests are never touched, and the shots'
# own are removed again at the end. A step that fails says why.
# usage: shots.sh BUILD_DIR
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1"
wine_use_build "$build"
mkdir -p "$top/docs"
shots="$(wine_prefix shots)"
screens=(240x320@96 320x240@96 480x640@192 640x480@192)
work="$(mktemp -d)"
stop_shot_servers() {
    for config in "${screens[@]}"; do
        if [ -d "$shots/$config" ]; then wine_stop "shots/$config"; fi
    done
}
finish() {
    stop_shot_servers
    rm -rf "$shots" "$work"
}
trap finish EXIT
stop_shot_servers
rm -rf "$shots"

# The example names the pictures show, one per category (labelsmith's list, the day menu and the
# category dialog show them).
names=("Birthdays" "Paydays" "誕生日" "Dentist" "Football" "Trips away")
for config in "${screens[@]}"; do
    "$top/scripts/wine-prefix.sh" "shots/$config"
    "$top/scripts/install-item.sh" "$build" "shots/$config"
    for n in 1 2 3 4 5 6; do
        MOONLEAF_SCREEN="shots/$config" "$top/scripts/quietly.sh" "shots: naming category $n" \
            "$top/scripts/wine-run.sh" reg add \
            "HKLM\\Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate$n" \
            /v "cday${n}name" /t REG_SZ /d "${names[$((n - 1))]}" /f
    done
    wine_stop "shots/$config"
done

for config in "${screens[@]}"; do
    screen="${config%@*}"
    "$top/scripts/host-shot.sh" "$build" "shots/$config" "$work/dark.png" --text dark
    "$top/scripts/host-shot.sh" "$build" "shots/$config" "$work/light.png" --text light
    convert "$work/dark.png" "$work/light.png" -background white -splice 8x0 +append -chop 8x0 \
        "$top/docs/today-$screen.png"
    echo "$top/docs/today-$screen.png"
done

# The options dialogs, opened through the item's commands (the category dialog is the third
# category's, with its example name).
dialogs=(months:40051 language:40055 miscellaneous:40046 day-background:40054
    scheduler:40102 about:40016 day-colours:40053 category:40081 appointment:40089
    past-days:40093 position:40095 appointment-position:40098 height:40100)
mkdir -p "$top/docs/dialogs" "$top/docs/dialogs/en" "$top/docs/menus"
# Portrait on 240x320 beside landscape on 320x240.
dialog_pair() {
    local command="$1" out="$2"
    "$top/scripts/host-shot.sh" "$build" shots/240x320@96 "$work/portrait.png" --command "$command" &
    local portrait=$!
    "$top/scripts/host-shot.sh" "$build" shots/320x240@96 "$work/landscape.png" --command "$command"
    wait "$portrait"
    convert "$work/portrait.png" "$work/landscape.png" -background white \
        -splice 8x0 +append -chop 8x0 "$out"
    echo "$out"
}
for entry in "${dialogs[@]}"; do
    dialog_pair "${entry#*:}" "$top/docs/dialogs/${entry%%:*}.png"
done
for entry in months:40051 day-colours:40053; do
    name="${entry%%:*}" command="${entry#*:}"
    "$top/scripts/host-shot.sh" "$build" shots/480x640@192 "$top/docs/dialogs/$name-480x640.png" \
        --command "$command"
    echo "$top/docs/dialogs/$name-480x640.png"
done

# In English: every options dialog, then the two menus and labelsmith. The menus come after the
# dialogs, as they list three categories in the day menu and tag a day.
for config in 240x320@96 320x240@96; do "$top/scripts/set-uilang.sh" "shots/$config" 1; done
for entry in "${dialogs[@]}"; do
    dialog_pair "${entry#*:}" "$top/docs/dialogs/en/${entry%%:*}.png"
done
"$top/scripts/menu-shot.sh" "$build" shots/240x320@96 "$top/docs/dialogs/en/tap-menu.png" \
    "$top/docs/dialogs/en/day-menu.png" 8,34 48,88
"$top/scripts/labelsmith-shot.sh" "$build" shots/240x320@96 "$top/docs/dialogs/en/labelsmith.png" 57
"$top/scripts/labelsmith-shot.sh" "$build" shots/240x320@96 "$top/docs/dialogs/en/labelsmith-error.png"

# In Japanese again: the two menus on 240x320 (the icon square at (8, 34), a day of the third
# week at (48, 88)); labelsmith's list on a small and a large screen, and the error screen of a
# start without the launch code.
"$top/scripts/set-uilang.sh" shots/240x320@96 2
"$top/scripts/menu-shot.sh" "$build" shots/240x320@96 "$top/docs/menus/tap-menu.png" \
    "$top/docs/menus/day-menu.png" 8,34 48,88
for config in 240x320@96 480x640@192; do
    "$top/scripts/labelsmith-shot.sh" "$build" "shots/$config" "$top/docs/labelsmith-${config%@*}.png" 57
done
"$top/scripts/labelsmith-shot.sh" "$build" shots/240x320@96 "$top/docs/labelsmith-error.png"

# A first mark: on a new installation of its own (made afresh and removed with the other shot
# prefixes), the 15th of this month held until the day menu opens and tagged with its first
# category.
marks="shots/marks/240x320@96"
"$top/scripts/mark-shot.sh" "$build" "$marks" "$("$top/scripts/first-day-point.sh" 15)" \
    "$top/docs/marked-day.png" 176,64,0
wine_stop "$marks"

# Another country's holidays: the German calendar imported from iCalendar, on 480x640.
"$top/scripts/holiday-shot.sh" "$build" "$top/docs/holidays-germany-480x640.png" 199,64
