#!/usr/bin/env bash
# Builds the program and starts its window on the user's desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run this from a desktop session (DISPLAY or WAYLAND_DISPLAY unset), or try: xvfb-run scripts/run.sh" >&2
  exit 2
fi
scripts/build.sh
exec build/default/src/Project1
