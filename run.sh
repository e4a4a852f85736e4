#!/usr/bin/env bash
# Sets up what is missing, builds the release preset and starts tilefall
# with the given arguments.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >&2
exec build/release/tilefall "$@"
