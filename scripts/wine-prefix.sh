#!/usr/bin/env bash
# Makes the Wine prefixes under build/wine, quietly and once: a template booted with wineboot
# and the Japanese font replacement, then one copy per device screen (WIDTHxHEIGHT@DPI) with a
# virtual desktop of that size and that many dots per inch. A prefix that is ready is kept.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
root="$top/build/wine"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
mkdir -p "$root"

make_template() {
    local t="$root/template"
    [ -f "$t/.moonleaf-ready" ] && return 0
    rm -rf "$t"
    export WINEPREFIX="$t"
    "$wine" wineboot -i >/dev/null 2>&1
    # CJK glyphs in dialogs, menus and statics: Wine's UI face falls back to IPA P Gothic.
    "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAPGothic /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$t/.moonleaf-ready"
}

make_screen() {
    local config="$1"
    # A configuration may lie in a folder of its own (install/240x320@96 for a throwaway prefix).
    local size="${config%@*}" dpi="${config#*@}"
    size="${size##*/}"
    case "$size" in *x*) ;; *) echo "wine-prefix: bad screen '$config' (WIDTHxHEIGHT@DPI)" >&2; exit 2 ;; esac
    local p="$root/$config"
    [ -f "$p/.moonleaf-ready" ] && return 0
    rm -rf "$p"
    mkdir -p "$(dirname "$p")"
    cp -a "$root/template" "$p"
    rm -f "$p/.moonleaf-ready"
    export WINEPREFIX="$p"
    "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f >/dev/null 2>&1
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$p/.moonleaf-ready"
}

# The item paints in the stock system font (face "System", ANSI character set, bold), which on the
# device has the narrow metrics that the item's layout estimates assume (character width 3 at
# size 5 on a small screen). Wine has no such face and falls back to IPA P Gothic, a pixel wider
# there, so that a month's last column runs into the next month. Only the ANSI "System" is
# substituted, by Liberation Sans Narrow (bold: at 96 dots per inch never wider or taller than the
# small-screen and realvga estimates, at 192 a pixel narrower than the large-screen ones and never
# taller); dialogs ask for "System" with the default character set and keep their face. IPA P
# Gothic is linked to it for the Japanese month headers and weekday names. A prefix made before
# this step gets it on the next run.
add_paint_font() {
    local p="$1"
    [ -f "$p/.moonleaf-paint-font" ] && return 0
    export WINEPREFIX="$p"
    local nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
    "$wine" reg add "$nt\FontSubstitutes" /v 'System,0' /d 'Liberation Sans Narrow,0' /f >/dev/null 2>&1
    "$wine" reg add "$nt\FontLink\SystemLink" /v 'Liberation Sans Narrow Bold' /t REG_MULTI_SZ \
        /d 'ipagp.ttf,IPAPGothic' /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$p/.moonleaf-paint-font"
}

make_template
for config in "$@"; do
    make_screen "$config"
    add_paint_font "$root/$config"
done
