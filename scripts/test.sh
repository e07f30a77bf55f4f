#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite in the normal build, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --preset default -j "$(nproc)"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"

cmake --preset fuzz -DCALC_FUZZ_SECONDS=10 >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz -j "$(nproc)"
