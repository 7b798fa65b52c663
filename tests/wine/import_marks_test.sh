#!/usr/bin/env bash
# Days of a calendar brought in as custom days, as a user does it, on a fresh prefix of a
# 240 x 320 screen: the item installed with a day of a month marked in category 1, the
# device's key exported, import-marks of a calendar into category 2 merged with that export, the
# registry editor's import of the file it writes, and the painted squares of the imported days
# and of the first mark in the stand-in host.
# usage: import_marks_test.sh BUILD_DIR   (moonleaf-tool from build/native, or MOONLEAF_TOOL)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/../../scripts/wine-env.sh"
top="$wine_top"
build="$1"
wine_use_build "$build"
config="marks/240x320@96"
prefix="$(wine_prefix "$config")"
export MOONLEAF_SCREEN="$config"
stop_server() { wine_stop "$config"; }
fail() { echo "import-marks: $*" >&2; exit 1; }
trap stop_server EXIT
wine_fresh_prefix "$config"
"$top/scripts/install-item.sh" "$build" "$config"

# The host shows a fixed clock (its --clock, through the shot scripts), so that the month it
# paints is the month marked here whatever the date the test runs on: March 2027, today the 10th.
export MOONLEAF_SHOT_CLOCK=2027-03-10T10:00
shown=2027-03
month_key=20273
month=202703
today=10

# The first mark: the 15th of the shown month in category 1, as a tag command stores it.
mkdir -p "$prefix/marks"
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate1\\%s]\r\n"cday1DWORD"=dword:00004000\r\n' \
    "$month_key" > "$prefix/marks/first.reg"
"$top/scripts/wine-run.sh" reg import "Z:${prefix//\//\\}\\marks\\first.reg" >/dev/null 2>&1 ||
    fail "the first mark was not imported"

# The device's registry export, its marks as a calendar (export-ics), a calendar of three days of
# that month into category 2 (import-marks, merged with the export), the editor's import of the
# file written, and the item painting the new marks in category 2's colour beside the first mark,
# which the merge kept.
tool="${MOONLEAF_TOOL:-$top/build/native/moonleaf-tool}"
[ -x "$tool" ] || fail "no moonleaf-tool at $tool (make native builds it)"
# The tool is a native program under AddressSanitizer, which must be the first library loaded:
# it runs without the preload that sets the Wine programs' clock in a dated run.
run_tool() { env -u LD_PRELOAD "$tool" "$@"; }
marks="$prefix/marks"
mkdir -p "$marks"
winpath() { echo "Z:${1//\//\\}"; }
"$top/scripts/wine-run.sh" reg export 'HKLM\Software\Microsoft\Today\Items\Moonleaf' \
    "$(winpath "$marks/device.reg")" /y >/dev/null 2>&1 || fail "the device's key was not exported"
run_tool export-ics --out "$marks/device.ics" "$marks/device.reg" || fail "export-ics of the device"
grep -q "DTSTART;VALUE=DATE:${month}15" "$marks/device.ics" || fail "the device's calendar lacks the first mark"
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
run_tool import-marks --category 2 --name Trips --merge "$marks/device.reg" --out "$marks/marks.reg" \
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
    point="$("$top/scripts/first-day-point.sh" "$1" "$shown")"
    x="${point%,*}" y="${point#*,}"
    convert "$shot" -crop "8x7+$((x - 4))+$((y - 3))" txt:- | grep -c "srgb($2)" || true
}
for day in "${days[@]}"; do
    [ "$(pixels_of "$day" 80,112,0)" -ge 12 ] || fail "the imported $day shows $(pixels_of "$day" 80,112,0) pixels of category 2"
done
[ "$(pixels_of 15 176,64,0)" -ge 12 ] || fail "the first mark, on the 15th, no longer shows"
[ "$(pixels_of "$unmarked" 80,112,0)" -eq 0 ] || fail "the $unmarked, not imported, shows category 2"

stop_server
rm -rf "$prefix"
rmdir "$(dirname "$prefix")" 2>/dev/null || true
echo "import-marks: passed"
