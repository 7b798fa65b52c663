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
# own are removed again at the end. The host's clock stands at MOONLEAF_SHOT_CLOCK (20 January
# 2027, 10:00, unless set), and the files carry no time stamps, so that the same build makes the
# same files on any day.
#
# The pictures are made in lanes that run side by side (at most MOONLEAF_SHOT_JOBS at once, 5
# unless set), each in a prefix and X displays of its own, into build/pictures/. Only when every
# step of every lane has succeeded are they copied into docs/, and only those that differ; a step
# that fails is named, and docs/ is left as it was.
# usage: shots.sh BUILD_DIR
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1"
wine_use_build "$build"
export MOONLEAF_SHOT_CLOCK="${MOONLEAF_SHOT_CLOCK:-2027-01-20T10:00}"
jobs="${MOONLEAF_SHOT_JOBS:-5}"
scripts="$top/scripts"
shots="$(wine_prefix shots)"
stage="$top/build/pictures"
work="$stage/work"
logs="$stage/logs"
stop_shot_servers() {
    local prefix
    for prefix in "$shots"/*/*@*; do
        if [ -d "$prefix" ]; then wine_stop "${prefix#"$WINE_ROOT"/}"; fi
    done
}
finish() {
    stop_shot_servers
    rm -rf "$shots" "$work"
}
trap finish EXIT
stop_shot_servers
rm -rf "$shots" "$stage"
mkdir -p "$stage/dialogs/en" "$stage/menus" "$work" "$logs"

# Runs one step of a lane; a step that fails is named.
step() {
    local name="$1"
    shift
    "$@" || {
        echo "shots: step '$name' failed" >&2
        return 1
    }
}

# A lane's prefix, made afresh as a first installation: the shipped options and holiday files, a
# caret that does not blink, and (with names) the six example category names, which labelsmith's list, the day menu and
# the category dialog show.
names=("Birthdays" "Paydays" "誕生日" "Dentist" "Football" "Trips away")
install_lane() {
    local config="$1" with_names="$2" n
    "$scripts/wine-prefix.sh" "$config" && "$scripts/install-item.sh" "$build" "$config" || return
    # A caret that blinks would show or not by the moment of the picture: it stands still here.
    MOONLEAF_SCREEN="$config" "$scripts/quietly.sh" "shots: a still caret in $config" \
        "$scripts/wine-run.sh" reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f ||
        return
    if [ "$with_names" = names ]; then
        {
            printf '\xff\xfe'
            {
                printf 'Windows Registry Editor Version 5.00\r\n'
                for n in 1 2 3 4 5 6; do
                    printf '\r\n[%s\\customdate%s]\r\n"cday%sname"="%s"\r\n' \
                        'HKEY_LOCAL_MACHINE\Software\Microsoft\Today\Items\Moonleaf' "$n" "$n" \
                        "${names[$((n - 1))]}"
                done
            } | iconv -f UTF-8 -t UTF-16LE
        } >"$work/names-${config//\//-}.reg"
        MOONLEAF_SCREEN="$config" "$scripts/quietly.sh" "shots: naming the categories in $config" \
            "$scripts/wine-run.sh" reg import "Z:${work//\//\\}\\names-${config//\//-}.reg" ||
            return
    fi
    wine_stop "$config"
}

# The options dialogs, opened through the item's commands (the category dialog is the third
# category's, with its example name).
dialogs=(months:40051 language:40055 miscellaneous:40046 day-background:40054
    scheduler:40102 about:40016 day-colours:40053 category:40081 appointment:40089
    past-days:40093 position:40095 appointment-position:40098 height:40100)

# The item on one screen, dark and light; then, where a folder for them is named, every dialog
# in that screen's shape (NAME-portrait.png on 240x320, NAME-landscape.png on 320x240).
screen_lane() {
    local config="$1" language="$2" dialogs_into="${3:-}" screen entry shape
    screen="${config##*/}"
    screen="${screen%@*}"
    step "install $config" install_lane "$config" names || return
    if [ "$language" = en ]; then
        step "English in $config" "$scripts/set-uilang.sh" "$config" 1 || return
    else
        for text in dark light; do
            step "today $screen $text" "$scripts/host-shot.sh" "$build" "$config" \
                "$work/today-$screen-$text.png" --text "$text" || return
        done
    fi
    [ -n "$dialogs_into" ] || return 0
    case "$screen" in 240x320) shape=portrait ;; *) shape=landscape ;; esac
    for entry in "${dialogs[@]}"; do
        step "dialog ${entry%%:*} $language $screen" "$scripts/host-shot.sh" "$build" "$config" \
            "$work/$dialogs_into${entry%%:*}-$shape.png" --command "${entry#*:}" || return
    done
}

# The large screens: the item, the two dialogs shown large, and labelsmith on 480x640.
vga_lane() {
    local config="$1" screen="${1##*/}" entry
    screen="${screen%@*}"
    screen_lane "$config" ja || return
    [ "$screen" = 480x640 ] || return 0
    for entry in months:40051 day-colours:40053; do
        step "dialog ${entry%%:*} $screen" "$scripts/host-shot.sh" "$build" "$config" \
            "$stage/dialogs/${entry%%:*}-$screen.png" --command "${entry#*:}" || return
    done
    step "labelsmith $screen" "$scripts/labelsmith-shot.sh" "$build" "$config" \
        "$stage/labelsmith-$screen.png" 57
}

# The two menus on 240x320 (the icon square at (8, 34), a day of the third week at (48, 88)) and
# labelsmith, in English, then in Japanese again: labelsmith's list and the error screen of a
# start without the launch code.
menus_lane() {
    local config=shots/menus/240x320@96
    step "install $config" install_lane "$config" names &&
        step "English in $config" "$scripts/set-uilang.sh" "$config" 1 &&
        step "menus en" "$scripts/menu-shot.sh" "$build" "$config" "$stage/dialogs/en/tap-menu.png" \
            "$stage/dialogs/en/day-menu.png" 8,34 48,88 &&
        step "labelsmith en" "$scripts/labelsmith-shot.sh" "$build" "$config" \
            "$stage/dialogs/en/labelsmith.png" 57 &&
        step "labelsmith error en" "$scripts/labelsmith-shot.sh" "$build" "$config" \
            "$stage/dialogs/en/labelsmith-error.png" &&
        step "Japanese in $config" "$scripts/set-uilang.sh" "$config" 2 &&
        step "menus" "$scripts/menu-shot.sh" "$build" "$config" "$stage/menus/tap-menu.png" \
            "$stage/menus/day-menu.png" 8,34 48,88 &&
        step "labelsmith 240x320" "$scripts/labelsmith-shot.sh" "$build" "$config" \
            "$stage/labelsmith-240x320.png" 57 &&
        step "labelsmith error" "$scripts/labelsmith-shot.sh" "$build" "$config" \
            "$stage/labelsmith-error.png"
}

# A first mark: on a new installation of its own, the 15th of the clock's month held until the
# day menu opens and tagged with its first category.
mark_lane() {
    local config=shots/marks/240x320@96 point
    point="$("$scripts/first-day-point.sh" 15 "${MOONLEAF_SHOT_CLOCK:0:7}")" &&
        step "install $config" install_lane "$config" plain &&
        step "marked day" "$scripts/mark-shot.sh" "$build" "$config" "$point" \
            "$stage/marked-day.png" 176,64,0
}

# Another country's holidays: the German calendar imported from iCalendar, on 480x640, the months
# moved back with taps on the previous-month arrow (MOONLEAF_HOLIDAY_ARROW, 199,64 unless set).
holiday_lane() {
    step "holidays" "$scripts/holiday-shot.sh" "$build" "$stage/holidays-germany-480x640.png" \
        "${MOONLEAF_HOLIDAY_ARROW:-199,64}"
}

lanes=(
    "menus:menus_lane"
    "ja-240x320:screen_lane shots/ja/240x320@96 ja ja/"
    "ja-320x240:screen_lane shots/ja/320x240@96 ja ja/"
    "en-240x320:screen_lane shots/en/240x320@96 en en/"
    "en-320x240:screen_lane shots/en/320x240@96 en en/"
    "480x640:vga_lane shots/ja/480x640@192"
    "640x480:vga_lane shots/ja/640x480@192"
    "marks:mark_lane"
    "holidays:holiday_lane"
)
mkdir -p "$work/ja" "$work/en"
started=$SECONDS
declare -A lane_of=()
failed=()
# Collects one lane that ended; its log is shown when it failed.
collect() {
    local pid status=0
    wait -n -p pid || status=$?
    local name="${lane_of[$pid]}"
    if [ "$status" -ne 0 ]; then
        failed+=("$name")
        echo "shots: lane $name failed:" >&2
        sed 's/^/    /' "$logs/$name.log" >&2
    else
        echo "shots: lane $name done ($((SECONDS - started)) s)"
    fi
}
outstanding=0
for lane in "${lanes[@]}"; do
    while [ "$outstanding" -ge "$jobs" ]; do
        collect
        outstanding=$((outstanding - 1))
    done
    name="${lane%%:*}"
    # shellcheck disable=SC2086 # a lane is a function and its words
    ${lane#*:} >"$logs/$name.log" 2>&1 &
    lane_of[$!]="$name"
    outstanding=$((outstanding + 1))
done
while [ "$outstanding" -gt 0 ]; do
    collect
    outstanding=$((outstanding - 1))
done

# The pairs: dark beside light, portrait beside landscape.
side_by_side() {
    convert "$1" "$2" -background white -splice 8x0 +append -chop 8x0 "${wine_png[@]}" "$3"
}
if [ "${#failed[@]}" -eq 0 ]; then
    for screen in 240x320 320x240 480x640 640x480; do
        step "today $screen side by side" side_by_side "$work/today-$screen-dark.png" \
            "$work/today-$screen-light.png" "$stage/today-$screen.png" || failed+=("today $screen")
    done
    for language in ja en; do
        into="$stage/dialogs/"
        [ "$language" = en ] && into="$stage/dialogs/en/"
        for entry in "${dialogs[@]}"; do
            name="${entry%%:*}"
            step "dialog $name $language side by side" side_by_side \
                "$work/$language/$name-portrait.png" "$work/$language/$name-landscape.png" \
                "$into$name.png" || failed+=("dialog $name $language")
        done
    done
fi
if [ "${#failed[@]}" -ne 0 ]; then
    echo "shots: failed: ${failed[*]}; docs/ was left as it was" >&2
    exit 1
fi

# Every picture into docs/, where it differs from the one there.
changed=0 same=0
while IFS= read -r -d '' picture; do
    target="$top/docs/${picture#"$stage"/}"
    if cmp -s "$picture" "$target"; then
        same=$((same + 1))
    else
        mkdir -p "$(dirname "$target")"
        cp "$picture" "$target"
        echo "$target"
        changed=$((changed + 1))
    fi
done < <(find "$stage" -path "$work" -prune -o -path "$logs" -prune -o -name '*.png' -print0 | sort -z)
echo "shots: $changed pictures changed in docs/, $same unchanged ($((SECONDS - started)) s)"
