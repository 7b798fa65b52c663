#!/usr/bin/env bash
# Runs a command with its output held back: nothing shows when it succeeds; when it fails, the
# command, its exit code and everything it printed go to stderr, and its exit code is passed on.
# usage: quietly.sh WHAT COMMAND [ARGS...]   (WHAT names the step, for example "install: reg import")
set -uo pipefail
what="$1"
shift
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
    echo "$what failed (exit $status): $*" >&2
    sed 's/^/    /' "$log" >&2
fi
exit "$status"
