#!/usr/bin/env bash
# make run's install step on a fresh prefix of a 240 x 320 screen: the shipped holiday files
# become fete1.txt and fete2.txt, the item as installed shows the current-law Japanese holidays
# in two months that fit the screen (moonleaf_installed_tests, run in that prefix), and a later
# install keeps the holiday files a user has written; a tap on a date in the host that host.sh
# starts records the start of the stand-in scheduler.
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
trap stop_server EXIT
wine_fresh_prefix "$config"

"$top/scripts/install-item.sh" "$build" "$config"
folder="$prefix/drive_c/Program Files/Moonleaf"
cmp "$top/resources/holidays/fete-jp.txt" "$folder/fete1.txt" || fail "fete1.txt is not the Japanese file"
cmp "$top/resources/holidays/fete-us.txt" "$folder/fete2.txt" || fail "fete2.txt is not the United States file"
"$top/scripts/wine-run.sh" "$build/bin/moonleaf_installed_tests.exe" || fail "the installed item"

# A first mark with real input: a press held on the 15th of this month in the host until the day
# menu opens, its first category chosen. The month is read once, from the Wine programs' clock
# (wine_date); where it has turned by the end of the mark, the host may have shown either month,
# and the mark is made once more in the new one, whose mark of the first try (if the host already
# showed it) is removed first: a second choice of the category would take it off again.
shot="$prefix/marked.png"
month_key_of() { echo "${1%-*}$((10#${1#*-}))"; }
for try in 1 2; do
    month="$(wine_date +%Y-%m)"
    point="$("$top/scripts/first-day-point.sh" 15 "$month")"
    "$top/scripts/mark-shot.sh" "$build" "$config" "$point" "$shot" 176,64,0 >/dev/null ||
        fail "the first mark did not show"
    [ "$(wine_date +%Y-%m)" = "$month" ] && break
    [ "$try" = 1 ] || fail "the month turned twice during two marks"
    "$top/scripts/wine-run.sh" reg delete \
        "HKLM\\Software\\Microsoft\\Today\\Items\\Moonleaf\\customdate1\\$(month_key_of "$(wine_date +%Y-%m)")" \
        /f >/dev/null 2>&1 || true
done
x="${point%,*}" y="${point#*,}"
month_key="$(month_key_of "$month")"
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

# A tap on a date in the host as make run starts it (scripts/host.sh) starts the stand-in
# scheduler on that date, which records its start in the prefix's program-starts.log; host.sh
# shows it on the terminal. The host runs on a fixed clock (its --clock), so that the month it
# shows, and with it the point of the 14th, is known whatever the date.
starts="$prefix/program-starts.log"
rm -f "$starts" "$prefix/host.txt"
"$top/scripts/host.sh" "$config" --ready-delay 200 --poll 300 --quit-after 120000 \
    --clock 2027-03-10T10:00 --report "Z:${prefix//\//\\}\\host.txt" >"$prefix/host.out" 2>&1 &
host=$!
stop_host() { kill "$host" 2>/dev/null || true; wait "$host" 2>/dev/null || true; }
trap 'stop_host; stop_server' EXIT
win="$(wine_desktop_window 60)"
[ -n "$win" ] || fail "the host's desktop did not show"
for ((i = 0; i < 300; i++)); do grep -qs "^watermark" "$prefix/host.txt" && break; sleep 0.2; done
grep -qs "^watermark" "$prefix/host.txt" || fail "the host did not paint the item"
point="$("$top/scripts/first-day-point.sh" 14 2027-03)"
xdotool mousemove --window "$win" "${point%,*}" "${point#*,}" click 1
started="poutlook.exe|calendar -vd -d20270314"
for ((i = 0; i < 150; i++)); do grep -qsF "$started" "$starts" && break; sleep 0.2; done
grep -qsF "$started" "$starts" || fail "no start of the stand-in scheduler on 14 March 2027 in $starts"
for ((i = 0; i < 50; i++)); do grep -qs "^host: the item started .*poutlook.exe calendar" "$prefix/host.out" && break; sleep 0.2; done
grep -qs "^host: the item started .*poutlook.exe calendar" "$prefix/host.out" ||
    fail "host.sh did not show the start: $(cat "$prefix/host.out")"
stop_host
trap stop_server EXIT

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
