#!/usr/bin/env bash
# Shows the item in the stand-in host on one device screen, opens an options dialog through the
# item's command, and writes a screenshot of the screen with the dialog open.
# usage: dialog-shot.sh BUILD_DIR SCREEN_CONFIG COMMAND OUTPUT.png   (for example 240x320@96)
# The item must have been installed into the screen's prefix (scripts/install-item.sh).
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
build="$1" config="$2" command="$3" out="$4"
wine_use_build "$build"
export MOONLEAF_SCREEN="$config"
wine_stop "$config"
trap 'wine_stop "$config"' EXIT
shoot() {
    "$wine_top/scripts/wine-run.sh" "$build/bin/todayhost.exe" --ready-delay 200 --poll 300 \
        --command "$command" --quit-after 9000 2>/dev/null &
    local host=$!
    sleep 5
    local win
    win="$(wine_desktop_window 30)"
    if [ -n "$win" ]; then import -window "$win" "$out"; else import -window root "$out"; fi
    wait "$host" || true
}
wine_with_display shoot 2>/dev/null
