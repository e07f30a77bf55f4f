# Sourced by click_timing.sh and longrun.sh: a fresh Xvfb, the real Project1 on it, xrecorder playing
# the game's window, and the player's moves: capture the two positions, type the two numbers, press
# Insert, wait for the cycle's end. Needs Xvfb and xdotool (scripts/debian-packages.txt) and a build
# (BUILD_DIR, default build/default). Logs go to OUT_DIR when it is set, else to a temporary folder
# that is removed unless the run fails.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build/default}
program=$build/src/Project1
recorder=$build/tools/xrecorder
tap=$build/tools/xtap
report=$build/tools/click_timing_report

# Where the two positions are captured: anywhere on the 1024×768 screen does, the recorder covers it.
craft_x=150 craft_y=120
bag_x=900 bag_y=650

for tool in "$program" "$recorder" "$tap" "$report"; do
  [ -x "$tool" ] || { echo "missing $tool: build first (cmake --build --preset default)" >&2; exit 2; }
done
for command in Xvfb xdotool; do
  command -v "$command" >/dev/null || { echo "$command is not installed (scripts/install-deps.sh)" >&2; exit 2; }
done

if [ -n "${OUT_DIR:-}" ]; then
  work=$OUT_DIR
  mkdir -p "$work"
  keep_work=1
else
  work=$(mktemp -d)
  keep_work=0
fi
program_pid="" recorder_pid=""

harness_cleanup() {
  local status=$?
  local pid
  for pid in "$recorder_pid" "$program_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  if [ "$keep_work" = 1 ] || [ "$status" -ne 0 ]; then
    echo "logs: $work" >&2
  else
    rm -rf "$work"
  fi
}
trap harness_cleanup EXIT
trap 'exit 130' INT TERM
source "$root/scripts/xvfb.sh" # start_xvfb adds stop_xvfb to the trap above

fail() {
  echo "$*" >&2
  command -v import >/dev/null && import -window root "$work/screen.png" 2>/dev/null
  exit 2
}

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

start_display() {
  XVFB_LOG=$work/xvfb.log start_xvfb 1024x768x24 || fail "Xvfb did not start"
}

start_program() {
  "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  window=$(wait_for_window 20 --onlyvisible --pid "$program_pid" --name 'v 2\.1') ||
    fail "Project1's window did not appear"
  grep -q "clicker is off" "$work/program.log" && fail "Project1 has no clicker: $(cat "$work/program.log")"
  return 0
}

# The per-tool seconds into Edit39 and the tool count into Edit40. From the window's first page,
# Ctrl+Tab twice shows the clicker's page with the focus on the tab bar; Tab then reaches Edit39 and
# Edit40 in turn. A mistake shows later: the recorded cycle would not have N and M.
enter_numbers() {
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+Tab ctrl+Tab Tab
  xdotool type "$1"
  xdotool key Tab
  xdotool type "$2"
  sleep 0.3
}

# xrecorder into $1; returns once its window is up and has the keyboard focus.
start_recorder() {
  : >"$1"
  "$recorder" >"$1" 2>>"$work/recorder.err" &
  recorder_pid=$!
  wait_for 10 grep -q '^# ready' "$1" || fail "xrecorder did not start"
}

stop_recorder() {
  kill "$recorder_pid" && wait "$recorder_pid"
  recorder_pid=""
}

# How long a hot key is held, in ms: the press and the release are separate requests, as a finger gives
# them.
hold_ms=${HOLD_MS:-100}

# The pointer to $1,$2 and the hot key $3 (Prior: craft all, Next: bag slot), held; the capture reads the
# pointer when the program handles the key, so give it a moment before the pointer moves on.
capture() {
  xdotool mousemove --sync "$1" "$2"
  "$tap" --hold "$hold_ms" "$3" >/dev/null
  sleep 0.5
}

# Holds Insert and prints the server time of the press.
press_insert() {
  "$tap" --hold "$hold_ms" Insert | awk '{ print $1 }'
}

count_lines() { grep -c "$1" "$2" || true; }

# Waits for the start's craft-all click in log $1.
wait_for_start() {
  wait_for 10 grep -q ' button 1 ' "$1" || fail "the cycle did not start: no craft-all click recorded"
}

# Waits for the end of an N = $1, M = $2 cycle recorded in log $3: the M-th craft-all click, then the
# last tool's N seconds and a little more, in which no further click may come.
wait_for_end() {
  local n=$1 m=$2 log=$3
  local expected=$((1 + n * m + (m - 1) * 3))
  local deadline=$((SECONDS + expected + 60))
  until [ "$(count_lines ' button 1 ' "$log")" -ge "$m" ]; do
    [ $SECONDS -lt $deadline ] || fail "the cycle did not reach its tool $m in time"
    sleep 0.2
  done
  sleep "$((n + 3))"
}

# "rss_kb pss_kb anon_kb" of the program, from /proc. PSS counts a share of every library page that
# other processes map too, so it moves when they start or end; the anonymous part (heap, stacks) is
# the program's own.
memory_of_program() {
  awk '/^Rss:/ { rss = $2 } /^Pss:/ { pss = $2 } /^Anonymous:/ { anon = $2 } /^Pss_Anon:/ { pss_anon = $2 }
       END { print rss, pss, (pss_anon != "" ? pss_anon : anon) }' "/proc/$program_pid/smaps_rollup"
}

# One cycle up to its start: a fresh display and program, N and M typed in, the recorder on (log file
# $3), both positions captured, Insert pressed (its server time in $insert) and the start seen.
begin_cycle() {
  start_display
  start_program
  enter_numbers "$1" "$2"
  start_recorder "$3"
  capture "$craft_x" "$craft_y" Prior
  capture "$bag_x" "$bag_y" Next
  insert=$(press_insert)
  wait_for_start "$3"
}
