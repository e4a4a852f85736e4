#!/usr/bin/env bash
# Sets up what is missing, builds the asan preset (clang 14, libc++,
# AddressSanitizer and UBSan) and the release preset, and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup
jobs=$(nproc 2>/dev/null || echo 2)
for preset in asan release; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
ctest --preset asan -j "$jobs"
ctest --preset release -j "$jobs" -L "smoke|long"
