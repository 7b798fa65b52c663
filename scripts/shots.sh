#!/usr/bin/env bash
# Remakes the README pictures: the item in the stand-in host on each device screen, in a dark
# and a light theme side by side, written to docs/today-WIDTHxHEIGHT.png.
# usage: shots.sh BUILD_DIR
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
mkdir -p "$top/docs"
for config in 240x320@96 320x240@96 480x640@192 640x480@192; do
    screen="${config%@*}" dpi="${config#*@}"
    dark="$(DISPLAY= "$top/scripts/run.sh" "$build" "$screen" "$dpi" dark | tail -n 1)"
    light="$(DISPLAY= "$top/scripts/run.sh" "$build" "$screen" "$dpi" light | tail -n 1)"
    convert "$dark" "$light" -background white -splice 8x0 +append -chop 8x0 \
        "$top/docs/today-$screen.png"
    echo "$top/docs/today-$screen.png"
done

# labelsmith: the list of names on a small and a large screen, and the error screen of a start
# without the launch code.
for config in 240x320@96 480x640@192; do
    "$top/scripts/labelsmith-shot.sh" "$build" "$config" "$top/docs/labelsmith-${config%@*}.png" 57
done
"$top/scripts/labelsmith-shot.sh" "$build" 240x320@96 "$top/docs/labelsmith-error.png"
