# shellcheck shell=bash
# A private Xvfb for a script. Source it, then:
#
#   start_xvfb [WIDTHxHEIGHTxDEPTH] [more Xvfb options...]
#       Starts Xvfb on a display number it picks itself (-displayfd; default screen 1024x768x24, no TCP),
#       waits until the server answers, exports DISPLAY and sets xvfb_pid. Adds stop_xvfb to the EXIT
#       trap set so far (set your own trap first), and makes INT and TERM exit when nothing traps them,
#       so that the server ends with the script. The server's log goes to $XVFB_LOG when that is set;
#       when the server does not start it is printed, and start_xvfb returns 1.
#   stop_xvfb
#       Stops it; nothing when none runs.
#   wait_for_window SECONDS SEARCH-OPTIONS...
#       Prints the first window that `xdotool search SEARCH-OPTIONS` finds, searching again until one is
#       found or SECONDS have passed (then returns 1). A search walks the whole window tree, and a window
#       that another client destroys meanwhile ends xdotool with an X error (BadWindow), as Wine's
#       short-lived windows do while a program starts: such a search is simply made again.
#
# Works under set -euo pipefail.

xvfb_pid=""
_xvfb_own_log=""

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
  if [ -n "$_xvfb_own_log" ]; then
    rm -f "$_xvfb_own_log"
    _xvfb_own_log=""
  fi
  return 0
}

# Runs stop_xvfb after whatever the EXIT trap did so far (which sees the script's exit status first).
_xvfb_chain_exit_trap() {
  local current previous="" words=()
  current=$(trap -p EXIT)
  if [ -n "$current" ]; then
    eval "words=($current)" # trap -- 'command' EXIT
    previous=${words[2]}
  fi
  case "$previous" in
  *stop_xvfb*) ;;
  "") trap stop_xvfb EXIT ;;
  *) trap "$previous"$'\n'"stop_xvfb" EXIT ;;
  esac
  [ -n "$(trap -p INT)" ] || trap 'exit 130' INT
  [ -n "$(trap -p TERM)" ] || trap 'exit 143' TERM
}

start_xvfb() {
  local screen=1024x768x24
  case "${1:-}" in
  [0-9]*x[0-9]*) screen=$1 && shift ;;
  esac
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh)" >&2; return 1; }
  stop_xvfb
  local log=${XVFB_LOG:-}
  if [ -z "$log" ]; then
    _xvfb_own_log=$(mktemp)
    log=$_xvfb_own_log
  fi
  local number_file
  number_file=$(mktemp)
  _xvfb_chain_exit_trap
  # Xvfb writes its display number to the descriptor once it accepts connections.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$number_file" >"$log" 2>&1 &
  xvfb_pid=$!
  local number="" tries
  for ((tries = 0; tries < 200; tries++)); do
    number=$(tr -d '[:space:]' <"$number_file")
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$log" >&2
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$number"
  # Answers a client (xdpyinfo is in x11-utils, from scripts/debian-packages.txt).
  if command -v xdpyinfo >/dev/null; then
    for ((tries = 0; tries < 100; tries++)); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    echo "Xvfb on $DISPLAY does not answer:" >&2
    cat "$log" >&2
    stop_xvfb
    return 1
  fi
  return 0
}

wait_for_window() {
  local deadline=$((SECONDS + $1)) found
  shift
  while :; do
    found=$(xdotool search "$@" 2>/dev/null | head -n 1) || true
    if [ -n "$found" ]; then
      printf '%s\n' "$found"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
