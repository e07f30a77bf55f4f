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
trap 'rm -rf "$work"' EXIT
# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../scripts/xvfb.sh" # start_xvfb adds stop_xvfb to the trap above

# ibus keeps its settings, its address and the engine's user dictionary under the home folder: a
# throwaway one.
export HOME=$work/home XDG_CACHE_HOME=$work/home/cache XDG_CONFIG_HOME=$work/home/config
export XDG_DATA_HOME=$work/home/data GSETTINGS_BACKEND=memory
mkdir -p "$HOME"
XVFB_LOG=$work/xvfb.log start_xvfb 1024x768x24 || exit 1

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
