#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's prefix for one device screen.
# MOONLEAF_SCREEN picks the prefix (for example 480x640@192; 480x640@192 when unset); the
# prefix must have been made by scripts/wine-prefix.sh. The program's exit code is passed on.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
screen="${MOONLEAF_SCREEN:-480x640@192}"
export WINEPREFIX="$top/build/wine/$screen"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.moonleaf-ready" ]; then
    echo "wine-run: no prefix for $screen; run scripts/wine-prefix.sh $screen" >&2
    exit 2
fi
exec /usr/lib/wine/wine64 "$@"
