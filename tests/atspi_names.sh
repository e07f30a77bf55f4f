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
# shellcheck source=atspi_session.sh
source "$here/atspi_session.sh"
atspi_session "$here/atspi_tree.py" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en QT_QPA_PLATFORM=xcb "$program"
