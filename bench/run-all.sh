#!/usr/bin/env bash
# Runs every measurement of bench/ and prints its figures against the goals. Measurements, not tests:
# the machine's noise moves the absolute figures; the ratios are taken within one run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
echo "== Keystrokes and clicks (in-process, offscreen) =="
build/default/bench/ui_bench "$@"
echo
echo "== Start-up and idle memory (Xvfb) =="
bench/startup.sh build/default
echo
echo "== Executable size (release preset) =="
bench/size.sh
echo
echo "== Click timing (Xvfb, X server timestamps, beside xdotool) =="
tools/click_timing.sh || echo "(click timing: a goal was missed or the run did not work; see above)"
