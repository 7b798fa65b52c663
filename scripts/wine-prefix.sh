#!/usr/bin/env bash
# Makes the Wine prefixes of one width (scripts/wine-env.sh; MOONLEAF_WINE_ARCH, win32 when
# unset), quietly and once: a template booted with wineboot and the Japanese font replacement,
# then one prefix per device screen (WIDTHxHEIGHT@DPI) with a virtual desktop of that size and
# that many dots per inch, which shares the template's unchanging files. A prefix that is ready for the width is kept; one made for another
# width, or left half made, is made afresh.
# usage: wine-prefix.sh CONFIG...
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
mkdir -p "$WINE_ROOT"

# Runs one command of the prefix setup in the prefix, quietly.
in_prefix() {
    "$WINE_LOADER" "$@" >/dev/null 2>&1
}

make_template() {
    wine_prefix_ready template && return 0
    local t="$WINE_ROOT/template"
    wine_stop template
    rm -rf "$t"
    wine_enter template
    in_prefix wineboot -i
    # CJK glyphs in dialogs, menus and statics: Wine's UI face falls back to IPA P Gothic.
    in_prefix reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAPGothic /f
    "$wine_server" -w
    echo "$WINE_ARCH" >"$t/.moonleaf-ready"
}

# The files of the template that a prefix only ever reads: the programs, libraries, drivers and
# tables that wineboot installed (nearly all of a prefix's size). A screen's prefix shares them
# with the template as hard links, so that each file is stored once however many prefixes there
# are, and a prefix still works when the template is removed. Everything else (the registry, the
# ini files, the folders a program writes into) is a copy of the prefix's own, so that no prefix
# ever writes into another's.
shared_files='.*\.\(dll\|exe\|sys\|drv\|nls\|ocx\|acm\|cpl\|tlb\|ds\|vxd\|com\|msstyles\|ttf\)'

# Makes the prefix P from the template: the unchanging files linked, the others copied.
share_template() {
    local t="$1" p="$2" file
    cp -a --link "$t" "$p"
    while IFS= read -r -d '' file; do
        cp -p "$file" "$file.own" && mv -f "$file.own" "$file"
    done < <(find "$p" -type f ! -iregex "$shared_files" -print0)
}

make_screen() {
    local config="$1"
    # A configuration may lie in a folder of its own (install/240x320@96 for a throwaway prefix).
    local size="${config%@*}" dpi="${config#*@}"
    size="${size##*/}"
    case "$size" in *x*) ;; *) echo "wine-prefix: bad screen '$config' (WIDTHxHEIGHT@DPI)" >&2; exit 2 ;; esac
    wine_prefix_ready "$config" && return 0
    local p="$WINE_ROOT/$config"
    wine_stop "$config"
    rm -rf "$p"
    mkdir -p "$(dirname "$p")"
    share_template "$WINE_ROOT/template" "$p"
    rm -f "$p/.moonleaf-ready"
    wine_enter "$config"
    in_prefix reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    in_prefix reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f
    in_prefix reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
    "$wine_server" -w
    echo "$WINE_ARCH" >"$p/.moonleaf-ready"
}

# The item paints in the stock system font (face "System", ANSI character set, bold), which on the
# device has the metrics that the item's layout estimates assume: an average character width of
# about 0.435 of the font's height, and digits no wider than that. Wine has no such face and falls
# back to IPA P Gothic, a pixel wider there, so that a month's last column runs into the next
# month. Only the ANSI "System" is substituted, by "Moonleaf Paint": Liberation Sans Narrow Bold
# with the device's average width and its digits narrowed to it (scripts/paint-font.py), never
# wider than the estimates at either dots per inch, so that day numbers keep clear of the next
# day's background. Dialogs ask for "System" with the default character set and keep their face.
# IPA P Gothic is linked to it for the Japanese month headers and weekday names. A prefix made
# before this step gets it on the next run.
paint_font_source=/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf
add_paint_font() {
    local config="$1"
    local p font="$WINE_ROOT/moonleaf-paint.ttf"
    p="$(wine_prefix "$config")"
    [ -f "$p/.moonleaf-paint-font-2" ] && return 0
    if [ ! -f "$font" ]; then
        # Prefixes made side by side (make shots' lanes) may each make the font: each writes a
        # file of its own and renames it into place, which is atomic, so none reads half a font.
        local part
        part="$(mktemp "$font.XXXXXX")"
        /usr/bin/python3 "$(dirname "$0")/paint-font.py" "$paint_font_source" "$part" &&
            mv -f "$part" "$font" || { rm -f "$part"; return 1; }
    fi
    wine_stop "$config"
    cp "$font" "$p/drive_c/windows/Fonts/moonleaf-paint.ttf"
    wine_enter "$config"
    local nt='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
    in_prefix reg add "$nt\FontSubstitutes" /v 'System,0' /d 'Moonleaf Paint,0' /f
    in_prefix reg add "$nt\FontLink\SystemLink" /v 'Moonleaf Paint Bold' /t REG_MULTI_SZ \
        /d 'ipagp.ttf,IPAPGothic' /f
    "$wine_server" -w
    touch "$p/.moonleaf-paint-font-2"
}

make_template
for config in "$@"; do
    make_screen "$config"
    add_paint_font "$config"
done
