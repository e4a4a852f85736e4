#!/bin/sh
# The headless-only executable is the same game: the state it reports after
# a scripted minute of bot play and the preference file it leaves are byte
# for byte those of the windowed build; it needs no GL, GLFW or OpenAL
# library; and asked for a window it says it has none.
#   headless_build.sh TILEFALL TILEFALL_HEADLESS
set -eu
full=$1
headless=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for bin in full headless; do
  eval "exe=\$$bin"
  "$exe" --headless --seed 5 --autoplay --seconds 60 --prefs "$dir/$bin.json" --report "$dir/$bin.report"
done
cmp "$dir/full.report" "$dir/headless.report"
cmp "$dir/full.json" "$dir/headless.json"
if readelf -d "$headless" | grep -iE 'NEEDED.*(GL|glfw|openal|X11|asound)'; then
  echo "tilefall-headless loads a window or sound library" >&2
  exit 1
fi
if "$headless" --frames 1 --prefs "$dir/window.json" 2>"$dir/window.err"; then
  echo "a window run of tilefall-headless did not fail" >&2
  exit 1
fi
grep -q "run it with --headless" "$dir/window.err"
echo "tilefall-headless: the same report and file as tilefall, and no window library"
