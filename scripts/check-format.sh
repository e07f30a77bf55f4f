#!/usr/bin/env bash
# Fails when a C++ file of the project is off the style that .clang-format sets.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
