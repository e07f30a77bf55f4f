#!/usr/bin/env bash
# Project1 ($1) started where no window system can be opened: each start says why in one line on
# standard error and ends with exit status 2, without Qt's abort and its screenful. The starts:
# - DISPLAY set but empty, and no Wayland display: the no-display line, which names the program as it
#   was started;
# - DISPLAY naming an X display where no server runs, Qt's platform xcb: Qt warns twice (it cannot
#   connect, then it cannot load the platform) before it gives up, and the line names the first, the
#   cause;
# - the same with the program's own choice of platforms and a Wayland display where no compositor runs:
#   Qt warns for each platform it tries; again the first;
# - DISPLAY naming a dead X display, no Wayland display and no XDG_RUNTIME_DIR: no line of libwayland's
#   before ours.
set -u
program=$1
work=$(mktemp -d)
chmod 700 "$work"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE
export HOME=$work XDG_RUNTIME_DIR=$work
# An X display where no server runs.
dead=$((20000 + $$ % 10000))
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# start NAME EXPECTED NOT-EXPECTED VAR=value...: one start in that environment.
start() {
  local name=$1 expected=$2 unexpected=$3 status
  shift 3
  env "$@" timeout 60 "$program" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "$name: exit status $status, not 2: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: not one line: $(cat "$work/err")"
  grep -qF -- "$expected" "$work/err" || fail "$name: the line does not say \"$expected\": $(cat "$work/err")"
  [ -z "$unexpected" ] || ! grep -qF -- "$unexpected" "$work/err" ||
    fail "$name: the line names \"$unexpected\", not the cause: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$name: it wrote to standard output: $(cat "$work/out")"
  echo "$name: $(cat "$work/err")"
}

start "DISPLAY set but empty" "Project1: no display found" "" DISPLAY=
grep -qF "xvfb-run $program" "$work/err" || fail "the no-display line does not name $program: $(cat "$work/err")"
start "no X server, platform xcb" "could not connect to display :$dead" "Could not load" \
  DISPLAY=":$dead" QT_QPA_PLATFORM=xcb
start "no X server, no compositor" "could not connect to display :$dead" "Could not load" \
  DISPLAY=":$dead" WAYLAND_DISPLAY=calc-wayland-absent
start "no X server, no Wayland session, no XDG_RUNTIME_DIR" "could not connect to display :$dead" "XDG_RUNTIME_DIR" \
  -u XDG_RUNTIME_DIR DISPLAY=":$dead"
[ "$failures" -eq 0 ]
