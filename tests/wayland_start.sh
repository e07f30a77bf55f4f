#!/usr/bin/env bash
# Project1 ($1) in a Wayland session: weston without a screen (its headless back end). With only
# WAYLAND_DISPLAY set (DISPLAY unset, or set but empty) the program starts as a Wayland client, without
# a word about X11, and its clicker page shows the note that the hot keys cannot work there, read
# through the accessibility tree as a screen reader reads it. With an X display beside it (XWayland in a
# Wayland session; here Xvfb) it opens X11, where the hot keys work, and its page says what XWayland
# leaves out. Where no window system can be opened it says so in one line with exit status 2.
# Exit status 77 (skipped) when weston or the accessibility bus cannot be had here.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for command in weston dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$command" >/dev/null || { echo "skipped: $command is not installed" >&2; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed" >&2; exit 77; }

work=$(mktemp -d)
chmod 700 "$work"
weston_pid=""
trap '[ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null; rm -rf "$work"' EXIT
unset DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# No compositor at the socket named: one line, exit status 2, no abort.
WAYLAND_DISPLAY=calc-wayland-absent timeout 20 "$program" >"$work/absent.out" 2>"$work/absent.err"
status=$?
[ "$status" -eq 2 ] || fail "without a compositor the exit status is $status, not 2"
[ "$(wc -l <"$work/absent.err")" -eq 1 ] || fail "without a compositor it says more than one line: $(cat "$work/absent.err")"
grep -q "no window system could be opened" "$work/absent.err" || fail "it does not say why: $(cat "$work/absent.err")"

weston --backend=headless-backend.so --socket=calc-wayland --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$work/calc-wayland" ] && break
  sleep 0.1
done
[ -S "$work/calc-wayland" ] || { cat "$work/weston.log" >&2; echo "weston did not start" >&2; exit 1; }

# shellcheck source=atspi_session.sh
source "$here/atspi_session.sh"
for display in unset empty; do
  x11=()
  [ "$display" = unset ] || x11=(DISPLAY=)
  atspi_session "$here/atspi_wayland_note.py" "${x11[@]}" WAYLAND_DISPLAY=calc-wayland "$program" || fail "DISPLAY $display"
  ! grep -q 'xcb' "$work/program.log" || fail "DISPLAY $display: it tried X11: $(cat "$work/program.log")"
done

# shellcheck source=../scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
start_xvfb 1024x768x24 || exit 1
export CALC_X_DISPLAY=$DISPLAY
atspi_session "$here/atspi_wayland_note.py" WAYLAND_DISPLAY=calc-wayland "$program" || fail "beside an X display"
grep -q 'clicker is off' "$work/program.log" && fail "beside an X display the clicker is off: $(cat "$work/program.log")"
[ "$failures" -eq 0 ]
