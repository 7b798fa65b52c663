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
