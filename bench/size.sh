#!/usr/bin/env bash
# Size of the stripped Project1 of the release preset, without the shared Qt libraries it loads, against
# the 487 KB that the window's own note gives as the unpacked size.
set -euo pipefail
cd "$(dirname "$0")/.."
goal_kb=487
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target Project1 >/dev/null
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
strip --strip-all -o "$stripped" build/release/src/Project1
bytes=$(stat -c %s "$stripped")
awk -v b="$bytes" -v g="$goal_kb" 'BEGIN {
  kb = b / 1024
  printf "Stripped executable (release, Qt shared): %d bytes = %.1f KB   goal <= %d KB: %s (%.2f x)\n",
         b, kb, g, (kb <= g) ? "met" : "NOT MET", kb / g
}'
