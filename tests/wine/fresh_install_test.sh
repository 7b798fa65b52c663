#!/usr/bin/env bash
# make run's install step on a fresh prefix of a 240 x 320 screen: the shipped holiday files
# become fete1.txt and fete2.txt, the item as installed shows the current-law Japanese holidays
# in two months that fit the screen (moonleaf_installed_tests, run in that prefix), and a later
# install keeps the holiday files a user has written.
# usage: fresh_install_test.sh BUILD_DIR
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/../../scripts/wine-env.sh"
top="$wine_top"
build="$1"
wine_use_build "$build"
config="install/240x320@96"
prefix="$(wine_prefix "$config")"
export MOONLEAF_SCREEN="$config"
stop_server() { wine_stop "$config"; }
fail() { echo "fresh install: $*" >&2; exit 1; }
stop_server
trap stop_server EXIT
rm -rf "$prefix"
"$top/scripts/wine-prefix.sh" "$config"
wine_warm "$config"

"$top/scripts/install-item.sh" "$build" "$config"
folder="$prefix/drive_c/Program Files/Moonleaf"
cmp "$top/resources/holidays/fete-jp.txt" "$folder/fete1.txt" || fail "fete1.txt is not the Japanese file"
cmp "$top/resources/holidays/fete-us.txt" "$folder/fete2.txt" || fail "fete2.txt is not the United States file"
"$top/scripts/wine-run.sh" "$build/bin/moonleaf_installed_tests.exe" || fail "the installed item"

# A first mark with real input: a press held on the 15th of this month in the host until the day
# menu opens, its first category chosen.
point="$("$top/scripts/first-day-point.sh" 15)"
x="${point%,*}" y="${point#*,}"
shot="$prefix/marked.png"
"$top/scripts/mark-shot.sh" "$build" "$config" "$point" "$shot" 176,64,0 >/dev/null ||
    fail "the first mark did not show"
month_key="$(date +%Y)$((10#$(date +%m)))"
mask="$("$top/scripts/wine-run.sh" reg query \
    "HKLM\\Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate1\\$month_key" /v cday1DWORD 2>/dev/null |
    tr -d '\r' | sed -n 's/.*REG_DWORD *//p')"
[ "$mask" = 0x4000 ] || fail "category 1 of $month_key holds '$mask', not the 15th (0x4000)"
# The number on the mark in the category's light text colour, and the 14th left unmarked.
light="$(convert "$shot" -crop "14x10+$((x - 4))+$((y - 3))" +repage -fx 'min(r,min(g,b)) > 0.8 ? 1 : 0' \
    -format '%[fx:round(mean*w*h)]' info:)"
[ "$light" -ge 3 ] || fail "the marked number shows $light light pixels"
left="$(convert "$shot" -crop "8x10+$((x - 14))+$((y - 3))" txt:- | grep -c 'srgb(176,64,0)' || true)"
[ "$left" -le 2 ] || fail "the mark reaches $left pixels into the day before"

# Days of a calendar brought in as marks, as a user does it: the device's registry export, its
# marks as a calendar (export-ics), a calendar of three days of this month into category 2
# (import-marks, merged with the export), the editor's import of the file written, and the item
# painting the new marks in category 2's colour beside the first mark, which the merge kept.
tool="${MOONLEAF_TOOL:-$top/build/native/moonleaf-tool}"
[ -x "$tool" ] || fail "no moonleaf-tool at $tool (make native builds it)"
marks="$prefix/marks"
mkdir -p "$marks"
winpath() { echo "Z:${1//\//\\}"; }
"$top/scripts/wine-run.sh" reg export 'HKLM\Software\Microsoft\Today\Items\Moonleaf' \
    "$(winpath "$marks/device.reg")" /y >/dev/null 2>&1 || fail "the device's key was not exported"
"$tool" export-ics --out "$marks/device.ics" "$marks/device.reg" || fail "export-ics of the device"
month="$(date +%Y%m)"
grep -q "DTSTART;VALUE=DATE:${month}15" "$marks/device.ics" || fail "the device's calendar lacks the first mark"
today=$((10#$(date +%d)))
days=()
for day in 3 22 9 24 10; do
    if [ "$day" -ne "$today" ] && [ "${#days[@]}" -lt 3 ]; then days+=("$day"); fi
done
unmarked=12
[ "$today" -ne 12 ] || unmarked=13
{
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Moonleaf test//Trips//EN\r\n'
    mask=0
    for day in "${days[@]}"; do
        printf 'BEGIN:VEVENT\r\nUID:trip-%d\r\nDTSTAMP:20240101T000000Z\r\n' "$day"
        printf 'DTSTART;VALUE=DATE:%s%02d\r\nSUMMARY:Trip\r\nEND:VEVENT\r\n' "$month" "$day"
        mask=$((mask | 1 << (day - 1)))
    done
    printf 'END:VCALENDAR\r\n'
} > "$marks/trips.ics"
"$tool" import-marks --category 2 --name Trips --merge "$marks/device.reg" --out "$marks/marks.reg" \
    "$marks/trips.ics" || fail "import-marks"
"$top/scripts/wine-run.sh" reg import "$(winpath "$marks/marks.reg")" >/dev/null 2>&1 ||
    fail "the registry editor did not import the marks"
stored_mask() {
    "$top/scripts/wine-run.sh" reg query \
        "HKLM\\Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate$1\\$month_key" /v "cday$1DWORD" \
        2>/dev/null | tr -d '\r' | sed -n 's/.*REG_DWORD *//p'
}
[ "$(stored_mask 2)" = "$(printf '0x%x' "$mask")" ] || fail "category 2 holds '$(stored_mask 2)', not the imported days"
[ "$(stored_mask 1)" = 0x4000 ] || fail "the import changed the first mark: category 1 holds '$(stored_mask 1)'"
shot="$prefix/imported.png"
"$top/scripts/host-shot.sh" "$build" "$config" "$shot" >/dev/null || fail "no picture of the imported marks"
# The pixels of a colour in the box of a day's number (its point as first-day-point.sh gives it).
pixels_of() {
    local point x y
    point="$("$top/scripts/first-day-point.sh" "$1")"
    x="${point%,*}" y="${point#*,}"
    convert "$shot" -crop "8x7+$((x - 4))+$((y - 3))" txt:- | grep -c "srgb($2)" || true
}
for day in "${days[@]}"; do
    [ "$(pixels_of "$day" 80,112,0)" -ge 12 ] || fail "the imported $day shows $(pixels_of "$day" 80,112,0) pixels of category 2"
done
[ "$(pixels_of 15 176,64,0)" -ge 12 ] || fail "the first mark, on the 15th, no longer shows"
[ "$(pixels_of "$unmarked" 80,112,0)" -eq 0 ] || fail "the $unmarked, not imported, shows category 2"

# A user's files, whatever the case of their names, are kept by the next install; a missing
# shipped file comes back.
printf 'format=2\r\n2027-03-03 // mine\r\n' > "$folder/fete1.txt"
rm "$folder/fete2.txt"
printf '1/1/2030\r\n' > "$folder/Fete2.TXT"
cp "$folder/fete1.txt" "$prefix/mine-1.txt"
cp "$folder/Fete2.TXT" "$prefix/mine-2.txt"
"$top/scripts/install-item.sh" "$build" "$config"
cmp "$prefix/mine-1.txt" "$folder/fete1.txt" || fail "a user's fete1.txt was replaced"
cmp "$prefix/mine-2.txt" "$folder/Fete2.TXT" || fail "a user's Fete2.TXT was replaced"
[ "$(find "$folder" -maxdepth 1 -iname fete2.txt | wc -l)" -eq 1 ] || fail "a second fete2.txt was added"
rm "$folder/fete1.txt"
"$top/scripts/install-item.sh" "$build" "$config"
cmp "$top/resources/holidays/fete-jp.txt" "$folder/fete1.txt" || fail "a missing fete1.txt did not come back"
stop_server
rm -rf "$prefix"
rmdir "$(dirname "$prefix")" 2>/dev/null || true
echo "fresh install: passed"
