# shellcheck shell=bash
# Sourced by the accessibility-tree tests. atspi_session <script.py> [VAR=value ...] <program>: the program
# on a D-Bus session of its own with the accessibility bus, in the environment given, read by the Python
# script (which imports atspi_common.py beside it). The script's exit status, or 1 when the program ended
# meanwhile; the program's output is shown when it fails. Runs in the caller's environment (HOME holds the
# logs).
atspi_session() {
  SCRIPT=$1 PYTHONPATH=$(dirname "${BASH_SOURCE[0]}") dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$HOME/bus.log" 2>&1 &
    launcher=$!
    for _ in $(seq 50); do
      dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
      sleep 0.1
    done
    env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" >"$HOME/program.log" 2>&1 &
    program=$!
    /usr/bin/python3 "$SCRIPT"
    status=$?
    if ! kill -0 "$program" 2>/dev/null; then
      echo "FAIL: Project1 ended" >&2
      status=1
    fi
    kill "$program" "$launcher" 2>/dev/null
    wait "$program" 2>/dev/null
    [ $status -eq 0 ] || cat "$HOME/program.log" >&2
    exit $status
  ' atspi_session "${@:2}"
}
