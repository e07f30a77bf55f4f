#!/usr/bin/env bash
# Runs a check of what the window draws under Wine, with Wine's Windows platform on a private Xvfb, once
# for each display setting: the prefix's font smoothing (off, standard — Wine's default — or cleartype),
# its dots per inch (96 is 100 %, 120 is 125 %) and, optionally, its Chinese fonts (as-made, the default,
# or uming: see wine_fonts in wine-env.sh). The check keeps its pictures in the work dir. The prefix gets
# its default settings back at the end.
# Usage: display_check.sh <check.exe> <Wine prefix> <DLL folders, colon-separated> <work dir> <screen>
#        <smoothing>:<dpi>[:<fonts>]...
set -euo pipefail
check=$1 prefix=$2 folders=$3 screen=$5
mkdir -p "$4"
work=$(cd "$4" && pwd)
shift 5
# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
wine_env "$prefix" "$folders"
wine_prefix_ready
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  wine_fonts as-made
  wine_display standard 96
  timeout 20 wineserver -k 2>/dev/null
  stop_xvfb
  return 0
}
trap cleanup EXIT
XVFB_LOG=$work/xvfb.log start_xvfb "$screen" -noreset
wine_server_ready 1
status=0
fonts=as-made
for setting in "$@"; do
  IFS=: read -r smoothing dpi wanted <<<"$setting"
  wanted=${wanted:-as-made}
  if [ "$wanted" != "$fonts" ]; then
    fonts=$wanted
    wine_fonts "$fonts"
  fi
  wine_display "$smoothing" "$dpi"
  echo "--- font smoothing $smoothing, $dpi dpi, fonts $fonts"
  timeout 120 wine "$check" -platform windows "$(winepath -w "$work")" || status=1
done
exit "$status"
