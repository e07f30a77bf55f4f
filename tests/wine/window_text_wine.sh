#!/usr/bin/env bash
# The window's text under Wine with Wine's own Windows platform (not Qt's offscreen one): a cross-built
# text test (window_text_test.exe, caption_layout_test.exe) on a private Xvfb, with the fonts Wine finds
# (the host's, as on a Linux desktop that runs the Windows zip). The test program does the checking.
# Usage: window_text_wine.sh <test.exe> <Wine prefix> <DLL folders, colon-separated>
set -euo pipefail
# shellcheck source=tests/wine/wine-env.sh
source "$(dirname "$0")/wine-env.sh"
wine_env "$2" "$3"
wine_prefix_ready
cleanup() {
  timeout 20 wineserver -k 2>/dev/null
  stop_xvfb
  return 0
}
trap cleanup EXIT
start_xvfb 1024x768x24 -noreset
wine_server_ready 1
timeout 120 wine "$1" -platform windows
