#!/usr/bin/env bash
# ctest's emulator for the cross-built programs (CMAKE_CROSSCOMPILING_EMULATOR): runs one under Wine in the
# build tree's prefix, with the MinGW and Qt DLL folders on Wine's path. Without a display: the tests
# use Qt's offscreen platform or no window at all, and nothing shows on the developer's screen.
# Usage: wine-run.sh --prefix <dir> --path <dir>[:<dir>...] -- <program.exe> [<argument>...]
set -euo pipefail
prefix="" path=""
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --path) path=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ -z "$prefix" ] || [ $# -eq 0 ]; then
  echo "usage: wine-run.sh --prefix <dir> --path <dirs> -- <program.exe> [<argument>...]" >&2
  exit 2
fi
# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
wine_env "$prefix" "$path"
wine_prefix_ready
unset DISPLAY WAYLAND_DISPLAY
# Kept for a few seconds after each program, the server makes the next test start quickly.
wine_server_ready 5
exec wine "$@"
