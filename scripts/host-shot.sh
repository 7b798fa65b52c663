#!/usr/bin/env bash
# Takes a picture of the stand-in host with the item on one device screen, under Xvfb: the
# item alone, or with an options dialog open when the host options carry --command ID. The
# picture is taken once the host reports that it has drawn the screen (and the dialog) and the
# screen is still; with MOONLEAF_SHOT_CLOCK set the host shows that fixed time.
# usage: host-shot.sh BUILD_DIR SCREEN_CONFIG OUTPUT.png [HOST OPTIONS...]
# (SCREEN_CONFIG: [FOLDER/]WIDTHxHEIGHT@DPI; for example build/win 240x320@96 shot.png --text
# light). The item is installed into the screen's prefix first (scripts/install-item.sh).
# A step that fails says why.
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="$1" config="$2" out="$3"
shift 3
who="host-shot $config $*"
wine_prepare_screen "$build" "$config"
shoot() {
    local options
    mapfile -t options < <(wine_shot_host_options)
    "$top/scripts/wine-run.sh" "$build/bin/todayhost.exe" --ready-delay 200 --poll 300 \
        "${options[@]}" "$@" >"$WINE_SHOT_WORK/host.log" 2>&1 &
    local host=$!
    WINE_SHOT_PROGRAM=$host
    if ! { wine_wait_for "$who" 60 "Wine desktop" wine_shot_desktop &&
        wine_wait_for "$who" 60 "report of a paint" wine_shot_painted &&
        wine_wait_for "$who" 30 "still screen" wine_shot_still; }; then
        sed 's/^/    /' "$WINE_SHOT_WORK/host.log" >&2
        return 1
    fi
    cp "$WINE_SHOT_WORK/still.png" "$out"
    wine_stop "$config"
    wait "$host" || true
}
wine_with_display shoot "$@"
[ -s "$out" ] || { echo "$who: no picture was written to $out" >&2; exit 1; }
