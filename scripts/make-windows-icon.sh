#!/usr/bin/env bash
# Makes packaging/windows/Project1.ico, the icon resource of Project1.exe, from the project's icon
# (packaging/lansha-calculator.svg) at 16, 32, 48 and 256 px; the 256 px image is kept as PNG inside, as
# Windows expects. Run it after a change of the SVG and commit the result: the Windows build then needs
# nothing but the resource compiler, and the executable does not change with the host's SVG renderer.
# Needs rsvg-convert (librsvg2-bin) and icotool (icoutils), both in scripts/debian-packages.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" -o "$work/icon-$size.png" "$root/packaging/lansha-calculator.svg"
done
icotool -c -o "$root/packaging/windows/Project1.ico" "$work/icon-16.png" "$work/icon-32.png" \
  "$work/icon-48.png" --raw="$work/icon-256.png"
icotool -l "$root/packaging/windows/Project1.ico"
