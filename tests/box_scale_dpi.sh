#!/usr/bin/env bash
# A message box at Xft.dpi 120 on a real X server (Xvfb), the resolution set as a desktop's settings set
# it (xrdb), under Qt's own X11 theme and under its gtk3 platform theme where installed: the box keeps the
# size it has at 96 dpi. The test binary ($1, forms_test) measures; exit status 77 (skipped) without Xvfb
# or xrdb.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
forms_test=$1
for tool in Xvfb xrdb; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
# -noreset: the resources stay when the last client leaves.
start_xvfb 1024x768x24 -noreset
themes=(plain)
if [ -n "$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n 1)" ]; then
  themes+=(gtk3)
else
  echo "Qt's gtk3 platform theme is not installed: only Qt's own theme is tried" >&2
fi
status=0
for theme in "${themes[@]}"; do
  for dpi in 96 120; do
    printf 'Xft.dpi: %s\n' "$dpi" | xrdb -nocpp -load
    echo "== $theme theme at Xft.dpi $dpi"
    # GTK keeps its settings under HOME and XDG_RUNTIME_DIR: the private folder, as on_gtk_theme.sh.
    if ! HOME=$work XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME="${theme#plain}" \
      CALC_BOX_SIZE_FILE="$work/box-$theme.txt" CALC_EXPECT_DPI=$dpi \
      "$forms_test" --gtest_filter=MessageBox.KeepsItsSizeAtTheDisplaysResolution; then
      status=1
    fi
  done
done
exit "$status"
