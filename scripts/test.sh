#!/usr/bin/env bash
# Installs what is missing, builds, checks the C++ style and runs every test: the suite in the normal
# build (and each of its test binaries once whole), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target for a short while, the Windows build with every test under
# Wine, and the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
echo "== C++ style (.clang-format) =="
scripts/check-format.sh
ctest --preset default -j "$(nproc)"
echo "== Each GoogleTest binary run whole, every case in one process =="
scripts/test-binaries-whole.sh default

echo "== The suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan -j "$(nproc)"

echo "== Fuzz targets, briefly =="
cmake --preset fuzz -DCALC_FUZZ_SECONDS=10 >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz -j "$(nproc)"

echo "== Windows build (MinGW-w64 and the MinGW Qt): every test under Wine, Project1.exe driven, the zip =="
mkdir -p build
if ! cmake --preset windows-cross >build/windows-cross-configure.log 2>&1; then
  cat build/windows-cross-configure.log
  exit 1
fi
# Without a Qt for MinGW-w64 (or Wine) the configure step says so in one line, and the build goes on
# with what it can.
sed -n 's/^-- \(No Qt for MinGW-w64 .*\|Wine not found.*\)/\1/p' build/windows-cross-configure.log
cmake --build --preset windows-cross -j "$(nproc)"
ctest --preset windows-cross -j "$(nproc)"

echo "== Debian package =="
scripts/check-package.sh
