#!/usr/bin/env bash
# Runs a test binary ("$@") with Qt's gtk3 platform theme, as a GTK desktop hands it to Qt: GTK needs a
# display, so a private Xvfb gives it one; the binary keeps the platform its test registration gives it.
# Exit status 77 (skipped) when Qt's gtk3 platform theme is not installed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
theme=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n 1)
[ -n "$theme" ] || { echo "skipped: Qt's gtk3 platform theme (qt6-gtk-platformtheme) is not installed" >&2; exit 77; }
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
start_xvfb 1024x768x24 || exit 1
HOME=$work XDG_RUNTIME_DIR=$work QT_QPA_PLATFORMTHEME=gtk3 CALC_EXPECT_PLATFORM_THEME=gtk3 "$@"
