#!/usr/bin/env bash
# Runs the fuzz targets for longer than the test command does, one after the other:
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]   (targets: fuzz/fuzz_*.cpp)
# New inputs are kept in build/fuzz/fuzz/corpus/<target>/; an input that breaks a property is saved as
# build/fuzz/fuzz/<target>-crash-… and the run stops there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
out=build/fuzz/fuzz
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target"
  echo "== $target: $seconds s"
  "$out/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/$target-" "$out/corpus/$target" "fuzz/corpus/$target"
done
