#!/usr/bin/env bash
# Runs the input-method test binary ($1) against a real input method: a private Xvfb, a D-Bus session,
# ibus-daemon with its pinyin engine, and Qt's ibus module. Exit status 77 (skipped) only when that
# input method cannot be brought up here; otherwise the test binary's own.
set -u
binary=$1
shift
for command in Xvfb dbus-run-session ibus-daemon ibus; do
  command -v "$command" >/dev/null || { echo "skipped: $command is not installed" >&2; exit 77; }
done
[ -f /usr/share/ibus/component/libpinyin.xml ] || { echo "skipped: ibus-libpinyin is not installed" >&2; exit 77; }

work=$(mktemp -d)
display_pid=""
cleanup() {
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null && wait "$display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# ibus keeps its settings, its address and the engine's user dictionary under the home folder: a
# throwaway one.
export HOME=$work/home XDG_CACHE_HOME=$work/home/cache XDG_CONFIG_HOME=$work/home/config
export XDG_DATA_HOME=$work/home/data GSETTINGS_BACKEND=memory
mkdir -p "$HOME"
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
display_pid=$!
for _ in $(seq 100); do grep -q . "$work/display" && break; sleep 0.1; done
grep -q . "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

export BINARY=$binary
dbus-run-session -- bash ${IBUS_TRACE:+-x} -c '
  ibus-daemon --xim=false --panel=disable --daemonize --replace 2>"$HOME/ibus-daemon.log" ||
    { echo "skipped: ibus-daemon does not start" >&2; exit 77; }
  for _ in $(seq 100); do ibus address >/dev/null 2>&1 && break; sleep 0.1; done
  # The pinyin engine loads its dictionaries first: give it time.
  engine=""
  for _ in $(seq 60); do
    # Its exit status says nothing: ask which engine runs.
    ibus engine libpinyin >"$HOME/engine.log" 2>&1
    engine=$(ibus engine 2>/dev/null)
    [ "$engine" = libpinyin ] && break
    sleep 0.5
  done
  [ "$engine" = libpinyin ] || { echo "skipped: the ibus pinyin engine cannot be selected" >&2; cat "$HOME/engine.log" "$HOME/ibus-daemon.log" >&2; exit 77; }
  IBUS_ADDRESS=$(ibus address)
  export IBUS_ADDRESS
  QT_IM_MODULE=ibus QT_QPA_PLATFORM=xcb "$BINARY" "$@"
  status=$?
  ibus exit >/dev/null 2>&1
  exit $status
' ibus_composition "$@"
