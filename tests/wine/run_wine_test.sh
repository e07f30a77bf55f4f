#!/usr/bin/env bash
# The win32 desktop back end under Wine on an X server of its own: runs the cross-built
# wine_desktop_driver.exe with wine on a private Xvfb, and answers its "ready" lines from the Linux side
# (XTest keys and pointer moves through xdotool, the X focus and pointer read back). The driver does the
# checking and prints the verdict.
# Usage: run_wine_test.sh <wine_desktop_driver.exe> <Wine prefix> <work dir>
set -euo pipefail
driver=$1
mkdir -p "$3"
work_dir=$(cd "$3" && pwd)
# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
wine_env "$2"
wine_prefix_ready

driver_pid=""
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  [ -n "$driver_pid" ] && kill "$driver_pid" 2>/dev/null
  timeout 20 wineserver -k 2>/dev/null
  stop_xvfb
  rm -f "$work_dir/to_driver" "$work_dir/from_driver"
  return 0
}
trap cleanup EXIT

XVFB_LOG=$work_dir/xvfb.log start_xvfb 1024x768x24 -noreset
wine_server_ready 1
window_title="Wine desktop test"
echo "Xvfb on $DISPLAY, WINEPREFIX=$WINEPREFIX"

# The driver's stdin and stdout go through two pipes of their own, for the ready/answer lines.
rm -f "$work_dir/to_driver" "$work_dir/from_driver"
mkfifo "$work_dir/to_driver" "$work_dir/from_driver"
(cd "$work_dir" && exec timeout 90 wine "$driver" <to_driver >from_driver 2>wine.log) &
driver_pid=$!
exec 4<>"$work_dir/to_driver" 5<"$work_dir/from_driver"

# Gives the X keyboard focus to the test window ("wine") or to the root window ("root"), as a window
# manager would on a click (there is none on this server, and Wine does not take the focus itself), with
# the pointer off the test window so that only the focus decides where keys go. Prints the name of the
# window that then has the focus (empty for the root window).
focus_on() {
  local window name=""
  xdotool mousemove 1010 750
  if [ "$1" = wine ]; then
    window=$(wait_for_window 15 --name "^$window_title\$") || true
  else
    window=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  fi
  if [ -n "$window" ]; then
    timeout 15 xdotool windowfocus --sync "$window" 2>/dev/null || true
  fi
  for _ in $(seq 50); do
    name=$(xdotool getwindowfocus getwindowname 2>/dev/null || true)
    [ "$1" != wine ] || [ "$name" = "$window_title" ] && break
    sleep 0.1
  done
  printf '%s' "$name"
}

# Where the X server has the pointer, once it is at x y (or wherever it is after 5 s).
pointer_at() {
  local want="pointer $1 $2" seen=""
  for _ in $(seq 50); do
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    seen="pointer ${X:-?} ${Y:-?}"
    [ "$seen" = "$want" ] && break
    sleep 0.1
  done
  printf '%s' "$seen"
}

while IFS= read -r -t 90 line <&5; do
  line=${line%$'\r'}
  echo "$line"
  case $line in
    "ready hotkeys "* | "ready released "* | "ready hotkeys-elsewhere "*)
      keys=${line#ready * }
      case $line in
        "ready hotkeys-elsewhere "*) name=$(focus_on root) ;;
        *) name=$(focus_on wine) ;;
      esac
      # shellcheck disable=SC2086 # one key name per word
      xdotool key --delay 100 $keys
      echo "sent focus=$name" >&4
      ;;
    "ready pointer-read")
      xdotool mousemove 345 267
      pointer_at 345 267 >&4
      echo >&4
      ;;
    "ready pointer-moved "*)
      read -r _ _ x y <<<"$line"
      pointer_at "$x" "$y" >&4
      echo >&4
      ;;
  esac
done

status=0
wait "$driver_pid" || status=$?
driver_pid=""
if [ "$status" -ne 0 ]; then
  echo "wine_desktop_driver.exe exited with $status" >&2
  [ -s "$work_dir/wine.log" ] && cat "$work_dir/wine.log" >&2
  exit 1
fi
exit 0
