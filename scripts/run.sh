#!/usr/bin/env bash
# Shows the item in the stand-in Today host on one device screen.
# usage: run.sh BUILD_DIR SCREEN DPI TEXT   (for example build/win 240x320 96 dark)
# With a display the host opens in a window until it is closed; without one it runs in an X
# server of its own, and a screenshot is written to build/shots/ and its path printed.
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
build="$1" screen="$2" dpi="$3" text="$4"
wine_check_screen run "$screen" "$dpi" || exit 2
case "$text" in dark|light) ;; *) echo "run: TEXT must be dark or light" >&2; exit 2 ;; esac
wine_use_build "$build"
config="$screen@$dpi"
# With a display: the host in its window until it is closed or Ctrl+C is pressed here.
if [ -n "${DISPLAY:-}" ]; then
    MOONLEAF_BUILD="$build" exec "$wine_top/scripts/host.sh" "$config" --text "$text"
fi

"$wine_top/scripts/wine-prefix.sh" "$config"
"$wine_top/scripts/install-item.sh" "$build" "$config"

mkdir -p "$wine_top/build/shots"
shot="$wine_top/build/shots/today-$screen-$dpi-$text.png"
"$wine_top/scripts/host-shot.sh" "$build" "$config" "$shot" --text "$text"
echo "$shot"
