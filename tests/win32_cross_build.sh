#!/usr/bin/env bash
# Cross-compiles the desktop layer's win32 back end with MinGW-w64 and links it into a small driver, so
# the Windows build of the clicker's input is checked on Linux too. Exit 77 (skipped) without MinGW.
# Usage: win32_cross_build.sh <source dir> <output dir>
set -euo pipefail
source_dir=$1
output_dir=$2
compiler=${MINGW_CXX:-x86_64-w64-mingw32-g++}
if ! command -v "$compiler" >/dev/null 2>&1; then
  echo "$compiler not found: install g++-mingw-w64-x86-64 (scripts/install-deps.sh)" >&2
  exit 77
fi
mkdir -p "$output_dir"
flags=(-std=c++20 -Wall -Wextra -Wpedantic -Werror -I "$source_dir/src")
for unit in win32_desktop native_win32; do
  "$compiler" "${flags[@]}" -c "$source_dir/src/desktop/$unit.cpp" -o "$output_dir/$unit.o"
done
"$compiler" "${flags[@]}" -c "$source_dir/tests/win32_driver.cpp" -o "$output_dir/win32_driver.o"
"$compiler" -static -o "$output_dir/win32_driver.exe" \
  "$output_dir/win32_driver.o" "$output_dir/win32_desktop.o" "$output_dir/native_win32.o" -luser32 -lwinmm
echo "built $output_dir/win32_driver.exe"
