#!/usr/bin/env bash
# Runs each GoogleTest binary that ctest runs one case per process once whole, every case in one
# process, as a maintainer running it by hand or under gdb does: one case per process hides what a
# case leaves behind for the next (state that outlives a QApplication, a timer still armed). Each binary
# gets the environment ctest gives its cases (QT_QPA_PLATFORM=offscreen; the X11 tests start their own
# Xvfb). Usage: scripts/test-binaries-whole.sh [preset, default: default]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
log_dir=build/$preset/whole-binaries
rm -rf "$log_dir"
mkdir -p "$log_dir"
# One line per binary: the binary, then its environment as NAME=VALUE words, tab-separated.
ctest --preset "$preset" --show-only=json-v1 | python3 -c '
import json, sys
seen = {}
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if not any(arg.startswith("--gtest_filter=") for arg in command[1:]):
        continue
    environment = next((p["value"] for p in test.get("properties", []) if p["name"] == "ENVIRONMENT"), [])
    seen.setdefault(command[0], environment)
for binary, environment in seen.items():
    print("\t".join([binary] + environment))
' >"$log_dir/binaries.txt"
run_one() {
  local line=$1 log_dir=$2
  local fields binary name
  IFS=$'\t' read -r -a fields <<<"$line"
  binary=${fields[0]}
  name=$(basename "$binary")
  if env "${fields[@]:1}" "$binary" >"$log_dir/$name.log" 2>&1; then
    echo "passed whole: $name"
  else
    echo "FAILED whole: $name (exit $?), log: $log_dir/$name.log"
    tail -n 30 "$log_dir/$name.log"
    return 1
  fi
}
export -f run_one
if [ ! -s "$log_dir/binaries.txt" ]; then
  echo "no GoogleTest binary found in build/$preset" >&2
  exit 1
fi
tr '\n' '\0' <"$log_dir/binaries.txt" | xargs -0 -P "$(nproc)" -I{} bash -c 'run_one "$1" "$2"' _ {} "$log_dir"
