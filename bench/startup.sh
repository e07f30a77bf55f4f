#!/usr/bin/env bash
# Start-up time to a mapped window and idle memory of Project1 against two yardsticks built by the same
# build, on a private Xvfb display: a bare Qt window of the same size that draws no text
# (bench/bare_window.cpp, goal <= 1.2 x), and a window of that size with the same page control, its four
# captions and a Chinese label per page in the window's font set-up (bench/text_window.cpp, goals
# <= 1.15 x start-up and <= 1.1 x memory): the floor of any window that shows Chinese text; and the
# window's own form compiled by uic as plain QLabel and QLineEdit, shown with no code of the program
# (bench/plain_window.cpp, generated from src/window/Unit1.ui; goals <= 1.05 x start-up and <= 1.02 x Rss):
# what the same window costs in plain Qt.
#
# The observer is bench/startup_probe, an X client of its own: it spawns the program and takes the time
# from just before the spawn to the X server's MapNotify for the program's top-level window (matched by
# _NET_WM_PID). It then lets the program settle and reads Rss and Pss from /proc/<pid>/smaps_rollup.
# The programs run unchanged: no preload, no extra environment, no probe inside them.
#
#   bench/startup.sh [build-dir]      (default build/default; RUNS=7 SETTLE_MS=2000 to change)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
runs=${RUNS:-7}
settle=${SETTLE_MS:-2000}
goal=1.2
text_goal_time=1.15
text_goal_memory=1.1
plain_goal_time=1.05
plain_goal_memory=1.02
probe=$build/bench/startup_probe
for program in "$probe" "$build/src/Project1" "$build/bench/bare_window" "$build/bench/text_window" \
  "$build/bench/plain_window"; do
  [ -x "$program" ] || { echo "startup.sh: $program is missing; build the default preset first" >&2; exit 1; }
done

source scripts/xvfb.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
XVFB_LOG=$work/xvfb.log start_xvfb 1280x1024x24 -noreset || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# One unmeasured start of each warms the file cache; then the four alternate, so that a slow spell of
# the machine falls on all alike.
# The programs' own diagnostics go to a log, shown only when a run fails.
measure() {
  "$probe" --settle-ms "$1" -- "$2" >>"$3" 2>>"$work/programs.log" ||
    { echo "startup.sh: measuring $2 failed:" >&2; cat "$work/programs.log" >&2; exit 1; }
}
measure 0 "$build/src/Project1" /dev/null
measure 0 "$build/bench/bare_window" /dev/null
measure 0 "$build/bench/text_window" /dev/null
measure 0 "$build/bench/plain_window" /dev/null
for _ in $(seq "$runs"); do
  measure "$settle" "$build/src/Project1" "$work/product"
  measure "$settle" "$build/bench/bare_window" "$work/bare"
  measure "$settle" "$build/bench/text_window" "$work/text"
  measure "$settle" "$build/bench/plain_window" "$work/plain"
done

# The median of one field over the runs of one program.
median() {
  sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}
report() {
  local label=$1 field=$2 unit=$3 text_goal=$4 plain_goal=$5 product bare text plain
  product=$(median "$field" "$work/product")
  bare=$(median "$field" "$work/bare")
  text=$(median "$field" "$work/text")
  plain=$(median "$field" "$work/plain")
  awk -v l="$label" -v p="$product" -v b="$bare" -v t="$text" -v q="$plain" -v u="$unit" -v g="$goal" \
      -v tg="$text_goal" -v qg="$plain_goal" 'BEGIN {
    printf "  %-26s Project1 %9.1f %s\n", l, p, u
    line("bare window", b, g)
    line("text window", t, tg)
    line("plain form", q, qg)
  }
  function line(name, value, goal,   r) {
    r = p / value
    if (goal == "")
      printf "  %-26s   %-11s %9.1f %s   ratio %.2f x\n", "", name, value, u, r
    else
      printf "  %-26s   %-11s %9.1f %s   ratio %.2f x   goal <= %.2f x: %s\n", "", name, value, u, r, goal, (r <= goal) ? "met" : "NOT MET"
  }'
}
echo "Start-up and idle memory under Xvfb, medians of $runs runs each (settled ${settle} ms):"
report "start-up to mapped window" mapped_ms ms "$text_goal_time" "$plain_goal_time"
report "idle memory, Rss" rss_kb kB "$text_goal_memory" "$plain_goal_memory"
report "idle memory, Pss" pss_kb kB "$text_goal_memory" ""
