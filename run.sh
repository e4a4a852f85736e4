#!/usr/bin/env bash
# Sets up what is missing, builds the release preset and starts tilefall
# with the given arguments; `--web [--port N]` builds the browser preset
# instead and serves the page on 127.0.0.1 (Ctrl-C stops it).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup >&2
jobs="$(nproc 2>/dev/null || echo 2)"
if [ "${1:-}" = "--web" ]; then
  shift
  port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) [ $# -ge 2 ] || { echo "run.sh: --port needs a number" >&2; exit 2; }; port="$2"; shift 2 ;;
      *) echo "run.sh: unknown option for --web: $1 (usage: ./run.sh --web [--port N])" >&2; exit 2 ;;
    esac
  done
  case "$port" in ''|*[!0-9]*) echo "run.sh: --port needs a number, not '$port'" >&2; exit 2 ;; esac
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs" --target tilefall site >&2
  exec node scripts/serve-web.mjs build/web/site "$port"
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" >&2
exec build/release/tilefall "$@"
