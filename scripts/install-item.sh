#!/usr/bin/env bash
# Installs the built item into a prefix as an installer would: the library (and labelsmith, once
# built) under C:\Program Files\Moonleaf, the shipped holiday files as fete1.txt (Japan) and
# fete2.txt (United States) where the folder holds no such file, the Today item entry of
# resources/moonleaf-item.reg, and the ready-made options of resources/moonleaf-options.reg (with
# those of moonleaf-options-narrow.reg on a screen narrower than 320 pixels) where the key does
# not hold them yet, so that a user's own options and files are never overwritten.
# usage: install-item.sh BUILD_DIR SCREEN_CONFIG   (SCREEN_CONFIG: [FOLDER/]WIDTHxHEIGHT@DPI)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1"
wine_use_build "$build"
export MOONLEAF_SCREEN="$2"
run="$top/scripts/wine-run.sh"
folder="$(wine_prefix "$2")/drive_c/Program Files/Moonleaf"
mkdir -p "$folder"
cp "$build/bin/moonleaf.dll" "$folder/"
if [ -f "$build/bin/labelsmith.exe" ]; then cp "$build/bin/labelsmith.exe" "$folder/"; fi
# The device finds its files whatever the case of their names.
for shipped in fete-jp.txt:fete1.txt fete-us.txt:fete2.txt; do
    name="${shipped#*:}"
    if [ -z "$(find "$folder" -maxdepth 1 -iname "$name" -print -quit)" ]; then
        cp "$top/resources/holidays/${shipped%%:*}" "$folder/$name"
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
winpath() { echo "Z:${1//\//\\}"; }
# The editor reads the raw bytes of hex(1) texts as UTF-16 only in a UTF-16 file.
import_reg() {
    { printf '\xff\xfe'; tr -d '\r' < "$1" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } > "$work/import.reg"
    "$top/scripts/quietly.sh" "install-item: importing $(basename "$1") into $MOONLEAF_SCREEN" \
        "$run" reg import "$(winpath "$work/import.reg")"
}

import_reg "$top/resources/moonleaf-item.reg"

# The names the key holds now, from the editor's UTF-16 export.
key='HKLM\Software\Microsoft\Today\Items\Moonleaf'
"$run" reg export "$key" "$(winpath "$work/current.reg")" /y >/dev/null 2>&1 || true
present=""
if [ -f "$work/current.reg" ]; then
    present="$(iconv -f UTF-16LE -t UTF-8 "$work/current.reg" | tr -d '\r' | sed -n 's/^"\([^"]*\)"=.*/\1/p')"
fi
# The ready-made options for this screen: a value of a later file replaces the same value of an
# earlier one.
options=("$top/resources/moonleaf-options.reg")
size="${2##*/}"
if [ "${size%%x*}" -lt 320 ]; then options+=("$top/resources/moonleaf-options-narrow.reg"); fi
declare -A option_line=()
option_names=()
for file in "${options[@]}"; do
    while IFS= read -r line; do
        case "$line" in
        \"*\"=*)
            name="${line#\"}"
            name="${name%%\"*}"
            [ -n "${option_line[$name]+set}" ] || option_names+=("$name")
            option_line[$name]="$line"
            ;;
        esac
    done < <(tr -d '\r' < "$file")
done
{
    sed -n '/^\[/q;p' "${options[0]}" | tr -d '\r'
    grep '^\[' "${options[0]}" | tr -d '\r'
    for name in "${option_names[@]}"; do
        grep -qxiF "$name" <<<"$present" || echo "${option_line[$name]}"
    done
} > "$work/absent.reg"
import_reg "$work/absent.reg"
