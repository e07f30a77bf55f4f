#!/usr/bin/env bash
# The program reads and writes no file of its own and opens no connection but the one to its display.
# Runs a scripted session over the whole window (tools/scripted_session) on a private Xvfb under strace,
# the clicker included: its real X11 back end grabs the hot keys, and one short crafting cycle runs from
# keys synthesised with XTest (captures, start, key 1, clicks, the end of the cycle). The check fails on:
#   - any open for writing (O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, creat) other than of /dev/null,
#   - a directory created, a file renamed or removed,
#   - a socket other than AF_UNIX, any bind, a connect anywhere but the X display,
#   - a program started.
# The environment is set so that Qt itself has no reason to write: XDG_RUNTIME_DIR names an existing
# private directory (else Qt creates /tmp/runtime-$USER), HOME and the XDG folders point at an empty
# directory, no platform theme is loaded (a GTK theme plugin may be installed by recommends), and the
# session bus address names a socket that does not exist: Qt's accessibility bridge asks the session
# bus for the screen-reader bus on the first widget change, and without an address libdbus would try
# to start a bus with dbus-launch. That one connect is reported as a note; on a desktop it goes to the
# user's own session bus, which is local, not a network connection.
#
# Usage: no_io_check.sh <scripted_session executable>. Exit 77 (skipped) without strace or Xvfb.
set -euo pipefail

driver=$1
for tool in strace Xvfb; do
  if ! command -v "$tool" >/dev/null; then
    echo "no_io_check: $tool not found, skipped"
    exit 77
  fi
done

source "$(dirname "$0")/../scripts/xvfb.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

XVFB_LOG=$work/xvfb.log start_xvfb 1280x1024x24 || { echo "no_io_check: Xvfb did not start" >&2; exit 1; }
display=${DISPLAY#:}

mkdir -m 700 "$work/runtime" "$work/home"
bus="$work/no-session-bus"
status=0
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime" \
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" \
  ASAN_OPTIONS=detect_leaks=0 \
  strace -f -qq -s 512 -o "$work/trace" \
    -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,socket,connect,bind,execve,fork,vfork,clone,clone3 \
    "$driver" || status=$?
if [ "$status" -ne 0 ]; then
  echo "no_io_check: the scripted session failed with status $status" >&2
  exit 1
fi

# With -f a call can be split into "<unfinished ...>" and "<... resumed>" lines; the arguments are on
# the first, the result on the second.
faults=$(awk -v display="/tmp/.X11-unix/X$display" -v bus="$bus" '
  function fault(what) { print "  " what ": " $0; found = 1 }
  /^[0-9]+ +(open|openat|openat2|creat)\(/ {
    if ($0 ~ /"\/dev\/null"/) next
    if ($0 ~ /creat\(/ || $0 ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/) fault("opened for writing")
    next
  }
  /^[0-9]+ +(mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat)\(/ {
    if ($0 ~ /= -1 EEXIST/) next        # Qt checking that the runtime directory is there
    if ($0 ~ /unfinished/) { pending[$1] = $0; next }
    fault("changed the file system")
    next
  }
  /resumed>.*= 0$/ && ($1 in pending) { $0 = pending[$1] " " $0; fault("changed the file system"); next }
  /^[0-9]+ +socket\(/ { if ($0 !~ /socket\(AF_UNIX,/) fault("opened a socket that is not AF_UNIX"); next }
  /^[0-9]+ +bind\(/ { fault("bound a socket"); next }
  /^[0-9]+ +connect\(/ {
    if (index($0, "sun_path=@\"" display "\"") || index($0, "sun_path=\"" display "\"")) next
    if (index($0, "sun_path=\"" bus "\"")) { note = 1; next }
    fault("connected elsewhere than to the display")
    next
  }
  /^[0-9]+ +execve\(/ { if (++programs > 1) fault("started a program"); next }
  /^[0-9]+ +(fork|vfork)\(/ { fault("started a process"); next }
  /^[0-9]+ +clone3?\(/ { if ($0 !~ /CLONE_THREAD/) fault("started a process"); next }
  END {
    if (note) print "note: Qt asked the session bus for the accessibility bus (a local socket)" > "/dev/stderr"
    exit found
  }
' "$work/trace") || true
# awk's exit status is lost in the command substitution: the printed faults decide.
if [ -n "$faults" ]; then
  echo "no_io_check: the program did more than talk to its display:"
  echo "$faults"
  exit 1
fi
opens=$(grep -cE '^[0-9]+ +(open|openat|openat2)\(' "$work/trace" || true)
echo "no_io_check: ${opens} files opened, all for reading; no connection but to display :$display"
