#!/usr/bin/env bash
# Click-timing benchmark: the real Project1 under a fresh Xvfb runs one click cycle (N = 5 s per tool,
# M = 3 tools unless CLICK_TIMING_N / CLICK_TIMING_M say otherwise) while xrecorder, playing the game's
# window, records every key and click with the X server's timestamps; then the same recorder times
# `xdotool click --repeat 10 --delay 1000` for comparison. Prints the periods of the bag clicks, the
# renewal delays, the waits of the start and the renewals and the run's length against its formula,
# with the goals (tools/click_timing_report.cpp). Takes about 1 s + N×M s + (M − 1) × 3 s + 25 s.
# The hot keys are held as a finger holds them, HOLD_MS ms (default 100) between press and release.
# Exit status: 0 every goal met, 1 a goal missed, 2 the run did not work.
set -euo pipefail
source "$(dirname "$0")/clicker_harness.sh"
n=${CLICK_TIMING_N:-5}
m=${CLICK_TIMING_M:-3}

begin_cycle "$n" "$m" "$work/cycle.log"
wait_for_end "$n" "$m" "$work/cycle.log"
stop_recorder

start_recorder "$work/xdotool.log"
xdotool mousemove --sync "$bag_x" "$bag_y"
xdotool click --repeat 10 --delay 1000 3
sleep 0.5
stop_recorder

status=0
"$report" --log "$work/cycle.log" --tool-time "$n" --tool-count "$m" --insert "$insert" \
  --craft "$craft_x,$craft_y" --bag "$bag_x,$bag_y" --xdotool "$work/xdotool.log" || status=$?
exit "$status"
