#!/usr/bin/env bash
# The bot plays 600 s for each seed from 1 to 20 without dying, reaches the
# top speed with the path ahead still its length (at most 40 tiles in use:
# 14 steps ahead and the tiles falling behind), and the same seed gives the
# same report twice.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
for seed in $(seq 1 20); do
  report=$("$bin" --headless --autoplay --seed "$seed" --seconds 600 --prefs "$dir/p$seed.json" --report -) || { echo "seed $seed: exit $?"; fail=1; continue; }
  case "$report" in
    *'"deaths":0,'*) ;;
    *) echo "seed $seed died: $report"; fail=1 ;;
  esac
  case "$report" in
    *'"speed":20.0,'*) ;;
    *) echo "seed $seed is not at top speed: $report"; fail=1 ;;
  esac
  tiles=$(echo "$report" | sed -n 's/.*"tilesInUse":\([0-9]*\).*/\1/p')
  [ -n "$tiles" ] && [ "$tiles" -le 40 ] || { echo "seed $seed has $tiles tiles in use: $report"; fail=1; }
done
rm -f "$dir"/p*.json
a=$("$bin" --headless --autoplay --seed 7 --seconds 120 --prefs "$dir/a.json" --report -)
b=$("$bin" --headless --autoplay --seed 7 --seconds 120 --prefs "$dir/b.json" --report -)
[ "$a" = "$b" ] || { echo "seed 7 gave two reports:"; echo "$a"; echo "$b"; fail=1; }
[ $fail -eq 0 ] && echo "20 seeds, 600 s each: no deaths, top speed, at most 40 tiles in use; same seed, same report"
exit $fail
