#!/usr/bin/env bash
# Installs what is missing, builds, checks the C++ style and runs every test: the suite in the normal
# build, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a
# short while, the Windows cross build of the rooms without Qt, and the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
echo "== C++ style (.clang-format) =="
scripts/check-format.sh
ctest --preset default -j "$(nproc)"

echo "== The suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"

echo "== Fuzz targets, briefly =="
cmake --preset fuzz -DCALC_FUZZ_SECONDS=10 >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz -j "$(nproc)"

echo "== Windows cross build (MinGW-w64): the rooms without Qt and their tests =="
cmake --preset windows-cross >/dev/null
cmake --build --preset windows-cross -j "$(nproc)"

echo "== Debian package =="
scripts/check-package.sh
