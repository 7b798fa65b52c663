#!/usr/bin/env bash
# make shots that fails in its last step leaves docs/ as it was and names the step: every lane
# runs with the host's clock at another month than the committed pictures show (so that every
# picture it makes differs from docs/), while the holiday picture is given an arrow point that is
# no point. The run must end with exit 1 naming the holiday step, no file under docs/ may change,
# and the pictures of the lanes that succeeded must have been made (in build/pictures/).
# usage: shots_failure_test.sh BUILD_DIR
set -uo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="$1"
fail() {
    echo "shots failure: $*" >&2
    exit 1
}
fingerprint() { (cd "$top" && find docs -type f -print0 | sort -z | xargs -0 sha256sum); }
before="$(fingerprint)"
output="$(MOONLEAF_SHOT_CLOCK=2027-03-10T09:00 MOONLEAF_HOLIDAY_ARROW=left \
    "$top/scripts/shots.sh" "$build" 2>&1)"
status=$?
[ "$(fingerprint)" = "$before" ] || fail "docs/ changed: $(cd "$top" && git status --short docs | wc -l) files"
[ "$status" = 1 ] || fail "exit $status, expected 1: $output"
grep -qF "step 'holidays' failed" <<<"$output" || fail "the failed step is not named: $output"
grep -qF "docs/ was left as it was" <<<"$output" || fail "no word of docs/: $output"
made="$(find "$top/build/pictures/dialogs" -name '*.png' | wc -l)"
[ "$made" -gt 0 ] || fail "the other lanes made no pictures"
cmp -s "$top/build/pictures/marked-day.png" "$top/docs/marked-day.png" &&
    fail "the marked day of March is the committed one of January"
echo "shots failure: docs/ unchanged, the holiday step named"
