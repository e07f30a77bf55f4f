#!/usr/bin/env bash
# Reads the window through the accessibility tree as a screen reader would: Project1 ($1) on a private
# Xvfb, in a locale that is not Chinese, with its own D-Bus session and accessibility bus; atspi_tree.py
# walks the pages. Exit status 77 (skipped) only when the accessibility bus cannot be had here.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
for command in Xvfb dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
  command -v "$command" >/dev/null || { echo "skipped: $command is not installed" >&2; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed" >&2; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
start_xvfb 1024x768x24 || exit 1
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export PROGRAM=$program HERE=$here
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$HOME/bus.log" 2>&1 &
  launcher=$!
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && break
    sleep 0.1
  done
  LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    "$PROGRAM" >"$HOME/program.log" 2>&1 &
  program=$!
  /usr/bin/python3 "$HERE/atspi_tree.py"
  status=$?
  kill "$program" "$launcher" 2>/dev/null
  wait "$program" 2>/dev/null
  [ $status -eq 0 ] || cat "$HOME/program.log" >&2
  exit $status
'
