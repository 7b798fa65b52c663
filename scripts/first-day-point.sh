#!/usr/bin/env bash
# Prints the screen point "X,Y" inside the number of a day of this month as a first installation
# on 240x320 shows it in the stand-in host: this month first, two months centred, the paint
# font's character width 3 and line height 7, so that the first month's columns start at x 21,
# 12 apart, and its rows at y 41, 9 apart, below the host's top bar of 26 (Sunday first).
# usage: first-day-point.sh DAY [YYYY-MM]   (DAY 1-28; the month shown, this month when not given)
set -euo pipefail
day="$1" month="${2:-$(date +%Y-%m)}"
case "$day" in [1-9] | 1[0-9] | 2[0-8]) ;; *) echo "first-day-point: DAY must be 1 to 28" >&2; exit 2 ;; esac
lead="$(date -d "$month-01" +%w 2>/dev/null)" || { echo "first-day-point: bad month '$month' (YYYY-MM)" >&2; exit 2; }
cell=$((lead + day - 1))
echo "$((21 + 12 * (cell % 7) + 2)),$((26 + 41 + 9 * (cell / 7) + 3))"
