#!/usr/bin/env bash
# Sets up what is missing, builds the asan preset (clang 14, libc++,
# AddressSanitizer and UBSan), the release preset, the fuzzers and the ARM64
# build, and runs every test; each fuzzer replays its corpus and tries a few
# more inputs; the ARM64 build, run under qemu, plays as the release build does.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup
jobs=$(nproc 2>/dev/null || echo 2)
for preset in asan release fuzz aarch64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
ctest --preset asan -j "$jobs"
ctest --preset release -j "$jobs" -L "smoke|long"
ctest --preset aarch64
for target in game_data store_items gifts_map day_month prefs_file; do
  out=$(build/fuzz/fuzz/fuzz_"$target" -runs=20000 -max_len=1024 -timeout=5 \
        -artifact_prefix="${TMPDIR:-/tmp}/tilefall-fuzz-$target-" "tests/fuzz/corpus/$target" 2>&1) ||
    { echo "$out"; echo "fuzz_$target failed"; exit 1; }
  echo "fuzz_$target: $(echo "$out" | tail -1)"
done
