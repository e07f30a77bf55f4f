#!/usr/bin/env bash
# The players' zip: CPack builds it from the Windows build, it is unpacked into a fresh folder, and
# Project1.exe from there starts under Wine on a private Xvfb with nothing on Wine's path but the
# unpacked folder: its window maps with its caption.
# Usage: zip_check.sh <Windows build dir> <Wine prefix> <work dir>
set -euo pipefail
build=$1
mkdir -p "$3"
work=$(cd "$3" && pwd)
# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
wine_env "$2"
wine_prefix_ready

program_pid=""
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  timeout 20 wineserver -k 2>/dev/null
  stop_xvfb
  return 0
}
trap cleanup EXIT

rm -rf "$work/package" "$work/unpacked"
cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
zip=$(ls "$work"/package/*.zip)
echo "built $zip ($(du -k "$zip" | cut -f1) KB)"
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip")
folder=$(ls -d "$work"/unpacked/*/)
missing=""
for file in Project1.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll libstdc++-6.dll \
  libgcc_s_seh-1.dll libwinpthread-1.dll; do
  [ -f "$folder/$file" ] || missing+=" $file"
done
if [ -n "$missing" ]; then
  echo "FAIL: the zip's folder lacks:$missing" >&2
  exit 1
fi

XVFB_LOG=$work/xvfb.log start_xvfb 1024x768x24 -noreset
wine_server_ready 1
(cd "$folder" && exec timeout 120 wine ./Project1.exe >"$work/program.log" 2>&1) &
program_pid=$!
if ! window=$(wait_for_window 60 --onlyvisible --name ' v 2\.1$'); then
  echo "FAIL: Project1.exe from the unpacked zip did not map its window" >&2
  cat "$work/program.log" >&2
  exit 1
fi
# Painted, not only mapped: the page's captions and boxes give the picture many colours.
colours=0
for _ in $(seq 40); do
  import -window "$window" "$work/window.png"
  colours=$(convert "$work/window.png" -format %k info:)
  [ "$colours" -gt 16 ] && break
  sleep 0.25
done
if [ "$colours" -le 16 ]; then
  echo "FAIL: the window of Project1.exe from the unpacked zip stays blank ($work/window.png)" >&2
  exit 1
fi
echo "PASS: unpacked from $(basename "$zip"), Project1.exe shows \"$(xdotool getwindowname "$window")\""
