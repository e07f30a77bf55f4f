#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, unpacks it into a throwaway root, checks its desktop entry
# and AppStream metadata, and starts the unpacked Project1 on a private Xvfb display until its window is
# mapped. With a file name as argument, also saves a screenshot there.
set -euo pipefail
cd "$(dirname "$0")/.."
shot=${1:-}
source scripts/xvfb.sh
work=$(mktemp -d)
app_pid=""
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

{ cmake --preset release && cmake --build --preset release -j "$(nproc)" && cpack --preset release; } \
  >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "packaging failed"; }
deb=$(ls -t build/packages/lansha-calculator_*.deb | head -n 1)
echo "Package: $deb"

# Its dependencies are declared and can be met here (dpkg only checks, it installs nothing).
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "no Qt dependency in: $depends"
grep -q 'fonts-wqy-microhei' <<<"$depends" || fail "no CJK font dependency in: $depends"
dpkg --dry-run -i "$deb" >/dev/null || fail "its dependencies cannot be met on this machine"

# What Debian asks of a package: no error and no warning (information tags are fine).
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian finds errors or warnings"

root=$work/root
dpkg -x "$deb" "$root"
metainfo=usr/share/metainfo/invalid.lansha_calculator.calculator.metainfo.xml
for file in usr/bin/Project1 usr/share/applications/lansha-calculator.desktop \
            usr/share/icons/hicolor/64x64/apps/lansha-calculator.png \
            usr/share/icons/hicolor/scalable/apps/lansha-calculator.svg "$metainfo" \
            usr/share/man/man1/Project1.1.gz usr/share/doc/lansha-calculator/copyright \
            usr/share/doc/lansha-calculator/changelog.gz; do
  [ -f "$root/$file" ] || fail "missing from the package: /$file"
done
desktop-file-validate "$root/usr/share/applications/lansha-calculator.desktop"
# The software centres' metadata, alone and together with the desktop entry and icons it names.
appstreamcli validate --no-net "$root/$metainfo" || fail "appstreamcli rejects /$metainfo"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the package's tree"

XVFB_LOG=$work/xvfb.log start_xvfb 1024x768x24 -noreset || fail "Xvfb did not start"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
"$root/usr/bin/Project1" >/dev/null 2>"$work/program.log" &
app_pid=$!
window=$(wait_for_window 30 --onlyvisible --pid "$app_pid") ||
  { cat "$work/program.log" >&2; fail "the unpacked Project1 mapped no window"; }
echo "The unpacked /usr/bin/Project1 mapped its window: $(xwininfo -id "$window" | sed -n 's/^xwininfo: Window id: //p')"
if [ -n "$shot" ]; then
  sleep 1  # let it paint
  import -window root "$shot"
  echo "Screenshot: $shot"
fi
