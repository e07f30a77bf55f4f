#!/usr/bin/env bash
# Project1 ($1) on a dark desktop theme, as a GTK desktop hands it to Qt (Qt's gtk3 platform theme with
# GTK_THEME=Adwaita:dark gives a face of 50 50 50 and light text): the window keeps the classic light face
# its captions' colours were chosen for. Read from a screenshot of the window on a private Xvfb.
# Exit status 77 (skipped) when Qt's gtk3 platform theme is not installed.
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
theme=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n 1)
[ -n "$theme" ] || { echo "skipped: Qt's gtk3 platform theme (qt6-gtk-platformtheme) is not installed" >&2; exit 77; }
for command in Xvfb xdotool import convert; do
  command -v "$command" >/dev/null || { echo "skipped: $command is not installed" >&2; exit 77; }
done
work=$(mktemp -d)
program_pid=""
trap '[ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=../scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
start_xvfb 1024x768x24 || exit 1
export HOME=$work XDG_RUNTIME_DIR=$work
QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$program" >"$work/program.log" 2>&1 &
program_pid=$!
# The window is waited for as long as the program runs, up to a ceiling well beyond a loaded machine's
# start; then until it is drawn: more than one colour in it (not yet drawn, it is of one), and two
# screenshots in a row alike.
ceiling=$((SECONDS + 150))
window=""
while [ -z "$window" ]; do
  kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; echo "FAIL: the program ended" >&2; exit 1; }
  [ "$SECONDS" -lt "$ceiling" ] || { cat "$work/program.log" >&2; echo "FAIL: no window" >&2; exit 1; }
  window=$(wait_for_window 1 --pid "$program_pid" --onlyvisible --name '岚砂') || window=""
done
previous=""
while :; do
  shot=""
  if import -window "$window" "$work/window.png" 2>/dev/null &&
    [ "$(convert "$work/window.png" -format '%k' info:)" -gt 1 ]; then
    shot=$(convert "$work/window.png" rgb:- | md5sum)
  fi
  [ -n "$shot" ] && [ "$shot" = "$previous" ] && break
  [ "$SECONDS" -lt "$ceiling" ] || { echo "FAIL: the window never stopped drawing" >&2; exit 1; }
  previous=$shot
  sleep 0.3
done
# The face below the crafting page's note and the inside of its first box.
face=$(convert "$work/window.png" -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' -crop 1x1+450+250 info:)
box=$(convert "$work/window.png" -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' -crop 1x1+70+58 info:)
echo "face: $face  box: $box"
status=0
read -r r g b <<<"$face"
[ "$r" -ge 230 ] && [ "$g" -ge 230 ] && [ "$b" -ge 230 ] || { echo "FAIL: the face is $face, not light" >&2; status=1; }
read -r r g b <<<"$box"
[ "$r" -ge 250 ] && [ "$g" -ge 250 ] && [ "$b" -ge 250 ] || { echo "FAIL: the box is $box, not white" >&2; status=1; }
[ $status -eq 0 ] || cp "$work/window.png" "${TMPDIR:-/tmp}/dark_theme_window.png"
exit $status
