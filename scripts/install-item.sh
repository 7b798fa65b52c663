#!/usr/bin/env bash
# Installs the built item into a prefix as an installer would: the library (and labelsmith, once
# built) under C:\Program Files\Moonleaf, the Today item entry of resources/moonleaf-item.reg, and
# the ready-made options of resources/moonleaf-options.reg where the key does not hold them yet,
# so that a user's own options are never overwritten.
# usage: install-item.sh BUILD_DIR SCREEN_CONFIG
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
export MOONLEAF_SCREEN="$2"
run="$top/scripts/wine-run.sh"
folder="$top/build/wine/$2/drive_c/Program Files/Moonleaf"
mkdir -p "$folder"
cp "$build/bin/moonleaf.dll" "$folder/"
if [ -f "$build/bin/labelsmith.exe" ]; then cp "$build/bin/labelsmith.exe" "$folder/"; fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
winpath() { echo "Z:${1//\//\\}"; }
# The editor reads the raw bytes of hex(1) texts as UTF-16 only in a UTF-16 file.
import_reg() {
    { printf '\xff\xfe'; tr -d '\r' < "$1" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } > "$work/import.reg"
    "$run" reg import "$(winpath "$work/import.reg")" >/dev/null 2>&1
}

import_reg "$top/resources/moonleaf-item.reg"

# The names the key holds now, from the editor's UTF-16 export.
key='HKLM\Software\Microsoft\Today\Items\Moonleaf'
"$run" reg export "$key" "$(winpath "$work/current.reg")" /y >/dev/null 2>&1 || true
present=""
if [ -f "$work/current.reg" ]; then
    present="$(iconv -f UTF-16LE -t UTF-8 "$work/current.reg" | tr -d '\r' | sed -n 's/^"\([^"]*\)"=.*/\1/p')"
fi
{
    sed -n '/^\[/q;p' "$top/resources/moonleaf-options.reg" | tr -d '\r'
    grep '^\[' "$top/resources/moonleaf-options.reg" | tr -d '\r'
    tr -d '\r' < "$top/resources/moonleaf-options.reg" | while IFS= read -r line; do
        case "$line" in
        \"*\"=*)
            name="${line#\"}"
            name="${name%%\"*}"
            grep -qxiF "$name" <<<"$present" || echo "$line"
            ;;
        esac
    done
} > "$work/absent.reg"
import_reg "$work/absent.reg"
