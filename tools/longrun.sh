#!/usr/bin/env bash
# Long run of the clicker: the real Project1 under a fresh Xvfb runs a whole cycle of N = 20 s per tool
# and M = 90 tools (about 34 minutes; LONGRUN_N and LONGRUN_M choose a shorter one) while xrecorder
# records it. Reports the end of the run against 1 s + N×M s + Σ(d + 2 s) from the Insert press, each
# renewal's d as recorded (tools/click_timing_report.cpp), and how much Project1's memory (RSS and
# PSS from /proc) grew from the cycle's start to its end. Goals: end within 10 ms, growth of RSS and
# of the anonymous (own) part of PSS at most 1 MB.
# The hot keys are held as a finger holds them, HOLD_MS ms (default 100) between press and release.
# Exit status: 0 every goal met, 1 a goal missed, 2 the run did not work.
set -euo pipefail
source "$(dirname "$0")/clicker_harness.sh"
n=${LONGRUN_N:-20}
m=${LONGRUN_M:-90}
echo "Long run: N = $n s, M = $m tools, about $(( (1 + n * m + (m - 1) * 3) / 60 )) min $(( (1 + n * m + (m - 1) * 3) % 60 )) s"

begin_cycle "$n" "$m" "$work/cycle.log"
read -r rss_start pss_start anon_start < <(memory_of_program)
wait_for_end "$n" "$m" "$work/cycle.log"
read -r rss_end pss_end anon_end < <(memory_of_program)
stop_recorder

status=0
"$report" --log "$work/cycle.log" --tool-time "$n" --tool-count "$m" --insert "$insert" \
  --craft "$craft_x,$craft_y" --bag "$bag_x,$bag_y" || status=$?
[ "$status" -le 1 ] || exit "$status"

rss_growth=$((rss_end - rss_start))
pss_growth=$((pss_end - pss_start))
anon_growth=$((anon_end - anon_start))
echo "Project1's memory, cycle start -> end (kB, /proc/PID/smaps_rollup)"
echo "  RSS                $rss_start -> $rss_end  (growth $rss_growth kB)"
echo "  PSS                $pss_start -> $pss_end  (growth $pss_growth kB; moves with other processes' shares of the libraries)"
echo "  PSS, anonymous     $anon_start -> $anon_end  (growth $anon_growth kB; heap and stacks)"
if [ "$rss_growth" -le 1024 ] && [ "$anon_growth" -le 1024 ]; then
  echo "  [met   ] memory growth <= 1 MB (1024 kB), RSS and anonymous PSS: $rss_growth and $anon_growth kB"
else
  echo "  [MISSED] memory growth <= 1 MB (1024 kB), RSS and anonymous PSS: $rss_growth and $anon_growth kB"
  status=1
fi
exit "$status"
