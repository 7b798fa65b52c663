#!/usr/bin/env bash
# Installs the built item into a prefix as an installer would: the library under
# C:\Program Files\Moonleaf and its Today item entry (DLL, Type 4 = custom item, Enabled, Order)
# under HKLM\Software\Microsoft\Today\Items\Moonleaf.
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
key='HKLM\Software\Microsoft\Today\Items\Moonleaf'
"$run" reg add "$key" /v DLL /d 'C:\Program Files\Moonleaf\moonleaf.dll' /f >/dev/null
"$run" reg add "$key" /v Type /t REG_DWORD /d 4 /f >/dev/null
"$run" reg add "$key" /v Enabled /t REG_DWORD /d 1 /f >/dev/null
"$run" reg add "$key" /v Order /t REG_DWORD /d 10 /f >/dev/null
