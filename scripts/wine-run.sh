#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's prefix for one device screen, with the
# loader of the width (scripts/wine-env.sh): MOONLEAF_WINE_ARCH win32 (the default) or win64.
# MOONLEAF_SCREEN picks the prefix (for example 480x640@192; 480x640@192 when unset); the
# prefix must have been made by scripts/wine-prefix.sh. The program's exit code is passed on.
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
screen="${MOONLEAF_SCREEN:-480x640@192}"
if ! wine_prefix_ready "$screen"; then
    echo "wine-run: no $WINE_ARCH prefix for $screen; run MOONLEAF_WINE_ARCH=$WINE_ARCH scripts/wine-prefix.sh $screen" >&2
    exit 2
fi
wine_enter "$screen"
exec "$WINE_LOADER" "$@"
