#!/usr/bin/env bash
# The window's frames under Wine at 100, 125, 150 and 200 % (LogPixels 96, 120, 144 and 192), with Wine's
# Windows platform on a private Xvfb large enough for the window at twice its size: frames_check.exe reads
# every box's and button's edges from the screen and keeps a screenshot of each page in the work dir. The prefix gets its
# default setting back at the end.
# Usage: digits_wine.sh <frames_check.exe> <Wine prefix> <DLL folders, colon-separated> <work dir>
set -euo pipefail
mkdir -p "$4"
work=$(cd "$4" && pwd)
# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
wine_env "$2" "$3"
wine_prefix_ready
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  wine_display standard 96
  timeout 20 wineserver -k 2>/dev/null
  stop_xvfb
  return 0
}
trap cleanup EXIT
XVFB_LOG=$work/xvfb.log start_xvfb 1600x1200x24 -noreset
wine_server_ready 1
status=0
for dpi in 96 120 144 192; do
  wine_display standard "$dpi"
  echo "--- $dpi dpi"
  timeout 120 wine "$1" -platform windows "$(winepath -w "$work")" || status=1
done
exit "$status"
