#!/usr/bin/env bash
# The screens a person may ask scripts/run.sh and scripts/host.sh for: an unsupported size or dots
# per inch ends the script with exit 2 and a message naming the supported screens, and no Wine
# prefix is made for it. A supported screen passes the check (the build that is then missing is
# the next thing it reports).
# usage: screen_choice_test.sh
set -uo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# No build lies here, so a script that passed the screen check stops at the build.
missing="$(mktemp -d)"
trap 'rm -rf "$missing"' EXIT

# script, arguments, expected exit, a text the error must hold, the prefix that must not appear
cases=(
    "host|800x600@96|2|SCREEN must be 240x320, 320x240, 480x640 or 640x480|800x600@96"
    "host|240x320@120|2|DPI must be 96 or 192|240x320@120"
    "host|480x640|2|DPI must be 96 or 192|480x640@"
    "host|240x240@96|2|SCREEN must be 240x320, 320x240, 480x640 or 640x480|240x240@96"
    "host|640x480@192|2|host: no $missing/bin/todayhost.exe|"
    "run|800x600 96 dark|2|SCREEN must be 240x320, 320x240, 480x640 or 640x480|800x600@96"
    "run|320x240 144 dark|2|DPI must be 96 or 192|320x240@144"
    "run|240x320 96 blue|2|TEXT must be dark or light|"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r script arguments expected text prefix <<<"$entry"
    existed=0
    if [ "$existed" = 0 ] && [ -n "$prefix" ] && [ -e "$top/build/wine/$prefix" ]; then existed=1; fi
    # shellcheck disable=SC2086 # the arguments are words
    case "$script" in
    host) output="$(MOONLEAF_BUILD="$missing" "$top/scripts/host.sh" $arguments 2>&1)" ;;
    run) output="$("$top/scripts/run.sh" "$missing" $arguments 2>&1)" ;;
    esac
    status=$?
    what="$script.sh $arguments"
    [ "$status" = "$expected" ] || fail "$what: exit $status, expected $expected ($output)"
    grep -qF -- "$text" <<<"$output" || fail "$what: no '$text' in: $output"
    if [ "$existed" = 0 ] && [ -n "$prefix" ] && [ -e "$top/build/wine/$prefix" ]; then
        fail "$what: a prefix was made for the screen ($top/build/wine/$prefix)"
    fi
done
[ "$failures" = 0 ] || exit 1
echo "screen choice: ${#cases[@]} cases passed"
