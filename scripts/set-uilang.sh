#!/usr/bin/env bash
# Stores the item's uilang in a screen's prefix as the item stores it (a one-digit text without
# its terminating null): 1 English, 2 Japanese, 3 the language file. The pictures of the English
# dialogs and menus are made with 1, and the prefix is given 2 again afterwards.
# usage: set-uilang.sh SCREEN_CONFIG VALUE   (for example 240x320@96 1; the prefix of the width
# that MOONLEAF_WINE_ARCH names, scripts/wine-env.sh)
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
export MOONLEAF_SCREEN="$1"
value="$2"
case "$value" in [1-3]) ;; *) echo "set-uilang: VALUE must be 1, 2 or 3" >&2; exit 2 ;; esac
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The editor reads the raw bytes of hex(1) texts as UTF-16 only in a UTF-16 file.
{
    printf '\xff\xfe'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n%s\r\n"uilang"=hex(1):3%s,00\r\n' \
        '[HKEY_LOCAL_MACHINE\Software\Microsoft\Today\Items\Moonleaf]' "$value" |
        iconv -f UTF-8 -t UTF-16LE
} > "$work/uilang.reg"
"$wine_top/scripts/quietly.sh" "set-uilang $1 $value" \
    "$wine_top/scripts/wine-run.sh" reg import "Z:${work//\//\\}\\uilang.reg"
