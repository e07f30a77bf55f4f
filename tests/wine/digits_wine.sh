#!/usr/bin/env bash
# The digits as the window draws them under Wine, with Wine's Windows platform on a private Xvfb, for each
# font smoothing setting (off, Wine's default standard, ClearType) at 96 dpi: digits_check.exe compares
# them with Wine's GDI and keeps a sheet of each size (ours above, GDI's below) in the work dir. The
# prefix gets its default setting back at the end.
# Usage: digits_wine.sh <digits_check.exe> <Wine prefix> <DLL folders, colon-separated> <work dir>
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
XVFB_LOG=$work/xvfb.log start_xvfb 1024x768x24 -noreset
wine_server_ready 1
status=0
for smoothing in off standard cleartype; do
  wine_display "$smoothing" 96
  echo "--- font smoothing $smoothing"
  timeout 120 wine "$1" -platform windows "$(winepath -w "$work")" || status=1
done
exit "$status"
