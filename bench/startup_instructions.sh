#!/usr/bin/env bash
# Instructions each program's window thread runs from its start to the request that maps its window,
# Project1 against the plain form (bench/plain_window): what startup.sh's time ratio measures, counted by
# callgrind instead of timed, so that the figure stays put on a machine that is busy with other work (the
# wall clock does not: medians of the same two programs moved between 1.03 and 1.19 on one loaded machine
# in an hour). Only the window's thread counts: Project1 reads fontconfig's set-up on a thread of its own
# meanwhile (look::FontsReadAhead, about 32 M instructions that the plain form runs on its window thread),
# and that work is not on the way to the window.
# Counted on a private Xvfb display, with the machine's fonts and, where the suite's one-font set-ups
# are built, with each of them (Project1 and the plain form then draw Chinese with the same face).
#
#   bench/startup_instructions.sh [build-dir]      (default build/default; needs valgrind)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
goal=1.05
command -v valgrind >/dev/null || { echo "startup_instructions.sh: valgrind is not installed" >&2; exit 1; }
for program in "$build/src/Project1" "$build/bench/plain_window"; do
  [ -x "$program" ] || { echo "startup_instructions.sh: $program is missing; build the default preset first" >&2; exit 1; }
done

source scripts/xvfb.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
XVFB_LOG=$work/xvfb.log start_xvfb 1280x1024x24 -noreset || { echo "startup_instructions.sh: Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# Callgrind writes the window thread's counts up to the first xcb_map_window to <out>.1-01; the program
# is then stopped. Prints that count, then the whole count of the program's second thread (<out>-02,
# written as it ends): in Project1 the read-ahead, which ends before the window is made.
instructions() {
  local out=$work/$RANDOM
  timeout -s INT 60 valgrind --tool=callgrind --separate-threads=yes --dump-before=xcb_map_window --callgrind-out-file="$out" \
    "$1" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 600); do
    [ -s "$out.1-01" ] && break
    sleep 0.1
  done
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -s "$out.1-01" ] || { echo "startup_instructions.sh: $1 mapped no window under callgrind" >&2; exit 1; }
  sed -n 's/^summary: *//p' "$out.1-01"
  sed -n 's/^summary: *//p' "$out-02" 2>/dev/null | grep . || echo 0
}

echo "Instructions of the window's thread to its map request (callgrind), Project1 against the plain form:"
setups=("the machine's fonts:")
configs=("")
for config in "$build"/tests/fonts-*/fonts.conf; do
  [ -f "$config" ] || continue
  setups+=("$(basename "$(dirname "$config")" | sed 's/^fonts-//') only:")
  configs+=("$config")
done
for i in "${!configs[@]}"; do
  if [ -n "${configs[$i]}" ]; then export FONTCONFIG_FILE=$(realpath "${configs[$i]}"); else unset FONTCONFIG_FILE; fi
  counts=$(instructions "$build/src/Project1")
  product=${counts%%$'\n'*}
  ahead=${counts##*$'\n'}
  counts=$(instructions "$build/bench/plain_window")
  plain=${counts%%$'\n'*}
  awk -v l="${setups[$i]}" -v p="$product" -v a="$ahead" -v q="$plain" -v g="$goal" 'BEGIN {
    r = p / q
    printf "  %-22s Project1 %6.1f M (+ %4.1f M read ahead)   plain form %6.1f M   ratio %.3f x (%.3f x with the read-ahead)   goal <= %.2f x: %s\n", l, p / 1e6, a / 1e6, q / 1e6, r, (p + a) / q, g, (r <= g) ? "met" : "NOT MET"
  }'
done
