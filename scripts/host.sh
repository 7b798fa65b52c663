#!/usr/bin/env bash
# Starts the stand-in Today host by hand on one device screen, in that screen's prefix, with the
# item installed there as make run installs it. Options after the screen go to the host
# (todayhost.exe --help lists them); its usage and errors print on this terminal.
# usage: host.sh [[FOLDER/]WIDTHxHEIGHT@DPI] [HOST OPTIONS...]   (default 240x320@96; the
#        screens of make run, in a prefix of a folder of their own when one is named (the tests'
#        install/240x320@96); for example
#        scripts/host.sh 480x640@192 --text light --poll 500)
# With a display the host opens in a window there; close it, or press Ctrl+C here, to end it and
# the prefix's Wine server. A tap on a date starts the linked scheduler, here the stand-in
# poutlook.exe beside the host, which opens no window: it appends its path and command line to
# program-starts.log in the prefix's folder (build/wine/SCREEN/program-starts.log), and each
# start is shown on this terminal as it is recorded.
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
top="$wine_top"
build="${MOONLEAF_BUILD:-$top/build/win}"
config=240x320@96
case "${1:-}" in [0-9]*x[0-9]* | */[0-9]*x[0-9]*) config="$1"; shift ;; esac
# Only the screens and dots per inch that make run offers (WIDTHxHEIGHT@DPI), before a prefix
# is made for it.
case "$config" in *@*) ;; *) config="$config@" ;; esac
screen="${config##*/}"
wine_check_screen host "${screen%@*}" "${screen#*@}" || exit 2
if [ ! -f "$build/bin/todayhost.exe" ]; then
    echo "host: no $build/bin/todayhost.exe; run make win first" >&2
    exit 2
fi
wine_use_build "$build"
"$top/scripts/wine-prefix.sh" "$config"
"$top/scripts/install-item.sh" "$build" "$config"
export MOONLEAF_SCREEN="$config"
wine_stop "$config"
trap 'wine_stop "$config"' EXIT
# The host runs in the background with this script waiting for it: Ctrl+C reaches the script
# at once (a program in the background does not take it), and ending the Wine server ends the
# host with everything it started. Closing the host's window ends the wait the same way.
trap 'echo "host: stopped" >&2; exit 130' INT TERM
starts="$(wine_prefix "$config")/program-starts.log"
touch "$starts"
export MOONLEAF_STANDIN_LOG="Z:${starts//\//\\}"
echo "host: programs the item starts are recorded in $starts" >&2
# The starts of this run as they come, until this script ends.
tail -n 0 --pid=$$ -F "$starts" 2>/dev/null | sed -u 's/^\([^|]*\)|\(.*\)$/host: the item started \1 \2/' >&2 &
"$top/scripts/wine-run.sh" "$build/bin/todayhost.exe" "$@" &
wait $!
