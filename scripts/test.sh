#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then checks the Windows cross build of the rooms
# without Qt and the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --preset default -j "$(nproc)"

echo "== Windows cross build (MinGW-w64): the rooms without Qt and their tests =="
cmake --preset windows-cross >/dev/null
cmake --build --preset windows-cross -j "$(nproc)"

echo "== Debian package =="
scripts/check-package.sh
