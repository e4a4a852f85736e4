#!/usr/bin/env bash
# Sets up what is missing, builds the asan preset (clang 14, libc++,
# AddressSanitizer and UBSan), the release preset, the fuzzers, the ARM64
# build and the browser build, and runs every test: the unit and scene tests
# (asan, and under node on the browser's toolchain), the release build's
# long runs, the ARM64 build under qemu against the release build, the page
# in Chromium, and each fuzzer over its corpus with a few more inputs; and
# checks the formatting and clang-tidy's findings (scripts/lint).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup
scripts/lint --format-only
jobs=$(nproc 2>/dev/null || echo 2)
presets=(asan release fuzz aarch64 web)
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
done
scratch=$(mktemp -d)
# clang-tidy needs only the sources and the asan preset's compile commands:
# it runs from here on at the lowest priority, in the time that the builds
# and the tests leave a core idle (links, the browser tests' waits), and its
# findings are shown at the end.
# (A process group of its own, so that a failure stops all of it; not a
# session of its own, which would make it a scheduling group beside this one.)
python3 -c 'import os, sys; os.setpgid(0, 0); os.execvp(sys.argv[1], sys.argv[1:])' \
  nice -n 19 scripts/lint >"$scratch/lint.log" 2>&1 &
lint=$!
trap 'kill -- -"$lint" 2>/dev/null || true; rm -rf "$scratch"' EXIT
for preset in "${presets[@]}"; do
  cmake --build --preset "$preset" -j "$jobs"
done
ctest --preset asan -j "$jobs"
ctest --preset release -j "$jobs" -L "smoke|long"
ctest --preset aarch64
ctest --preset web -j "$jobs"
scripts/web-tests
# New inputs go to a scratch folder (libFuzzer writes them to the first one
# given), so that the kept corpus changes only through scripts/fuzz.
for target in game_data store_items gifts_map day_month prefs_file script command_line recording json; do
  mkdir -p "$scratch/$target"
  out=$(build/fuzz/fuzz/fuzz_"$target" -runs=20000 -max_len=1024 -timeout=5 \
        -artifact_prefix="${TMPDIR:-/tmp}/tilefall-fuzz-$target-" "$scratch/$target" "tests/fuzz/corpus/$target" 2>&1) ||
    { echo "$out"; echo "fuzz_$target failed"; exit 1; }
  echo "fuzz_$target: $(echo "$out" | tail -1)"
done
lint_ok=0
wait "$lint" || lint_ok=$?
cat "$scratch/lint.log"
exit "$lint_ok"
