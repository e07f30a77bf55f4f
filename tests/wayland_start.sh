#!/usr/bin/env bash
# Project1 ($1) in a Wayland session and nothing else: weston without a screen (its headless back end),
# only WAYLAND_DISPLAY set. The program starts as a Wayland client, and its clicker page shows the note
# that the hot keys cannot work there, read through the accessibility tree as a screen reader reads it.
# Where no window system can be opened it says so in one line with exit status 2.
# Exit status 77 (skipped) when weston or the accessibility bus cannot be had here.
set -u
program=$1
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

export PROGRAM=$program
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$HOME/bus.log" 2>&1 &
  launcher=$!
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && break
    sleep 0.1
  done
  WAYLAND_DISPLAY=calc-wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$PROGRAM" >"$HOME/program.log" 2>&1 &
  program=$!
  /usr/bin/python3 - <<"PYTHON"
import sys
import time

import pyatspi

NOTE = "注意：当前桌面不支持全局热键与模拟按键（需要X11或Windows），本页自动制造不可用。"


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def wait_for(find, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Project1":
            return app
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


app = wait_for(application)
if app is None:
    print("FAIL: Project1 did not start as a Wayland client", flush=True)
    sys.exit(1)
tabs = wait_for(lambda: [n for n in walk(app) if n.getRole() == pyatspi.ROLE_PAGE_TAB])
clicker = next((t for t in tabs or [] if t.name == "前台自动练生活技能"), None)
if clicker is None:
    print("FAIL: no clicker page", flush=True)
    sys.exit(1)
action = clicker.queryAction()
action.doAction(next(i for i in range(action.nActions) if action.getName(i).lower() in ("press", "click")))
note = wait_for(lambda: next((n for n in walk(app) if n.name == NOTE and showing(n)), None), 10)
if note is None:
    print("FAIL: the clicker page does not show its note", flush=True)
    sys.exit(1)
print("shown: " + note.name, flush=True)
PYTHON
  status=$?
  if ! kill -0 "$program" 2>/dev/null; then
    echo "FAIL: Project1 ended" >&2
    status=1
  fi
  kill "$program" "$launcher" 2>/dev/null
  wait "$program" 2>/dev/null
  [ $status -eq 0 ] || cat "$HOME/program.log" >&2
  exit $status
' || failures=$((failures + 1))
[ "$failures" -eq 0 ]
