#!/usr/bin/env bash
# A cross build plays exactly as the native build: two 60-second bot runs and
# a session with two purchases, deaths, a continue and restarts give the same
# state, printed every 10 frames, and leave the same preference file, byte
# for byte. The native session's recording and the kept recordings of real
# play (tests/scenes/recordings) replayed by the cross build end with the
# native reports. The cross build has no window.
# usage: same_state.sh NATIVE_TILEFALL CROSS_COMMAND...
#   (CROSS_COMMAND: the emulator and its options, then the cross-built tilefall)
set -u
native=$1
shift
cross=("$@")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/native" "$dir/cross"

# "run S" plays S seconds in steps of 10 frames (1/60 s each), the state
# printed before each step.
in_steps() { awk '$1 == "run" { n = int($2 * 6 + 0.5); for (i = 0; i < n; i++) print "state\nwait 0.1666667"; next } { print }'; }

printf 'run 60\n' | in_steps >"$dir/bot.txt"

# Starts with 100 diamonds and 20 rubies: a life and the second skin are
# bought in the store, the life continues the first run, the second run is
# restarted from the restart panel, the bot restarts after the third death.
in_steps >"$dir/session.txt" <<'EOF'
run 3.5
click 270 78
run 1
call StoreController.ChangeJewel 1
call StoreController.BuyLife
run 0.5
call StoreController.BuyYes
run 0.5
call StoreController.ChangeJewel 0
call HorizontalSelector.ForwardClick
run 0.5
call StoreController.BuyItem
run 0.5
call StoreController.BuyYes
run 0.5
call StoreController.UseItem
run 0.5
click 270 100
run 1
click 270 480
run 0.5
click 270 480
autoplay on
run 8
autoplay off
wait-until Dead 30
run 1.5
call RestartController.ContinueQuestion
run 0.5
call RestartController.Spend
run 1
autoplay on
run 8
autoplay off
wait-until Dead 30
run 1.5
call RestartController.RestartGame
run 1
autoplay on
run 6
autoplay off
wait-until Dead 30
autoplay on
run 6
autoplay off
EOF
record='{"GameDataInitialized":1,"GameData":"{\"skinIndex\":0,\"maxScore\":0,\"lifeAmount\":0,\"jewelsAmount\":[100,20]}"}'

# play BUILD NAME OPTIONS...: the states on NAME.out, the preference file in NAME.json
play() {
  local build=$1 name=$2
  shift 2
  local bin=("$native")
  [ "$build" = cross ] && bin=("${cross[@]}")
  "${bin[@]}" --headless --date 2024-03-01T10:00:00 --prefs "$dir/$build/$name.json" "$@" --report - \
    >"$dir/$build/$name.out" 2>"$dir/$build/$name.err" ||
    { echo "$build $name: exit $?"; cat "$dir/$build/$name.err"; return 1; }
}

runs=(bot1 bot2 session)
fail=0
# The cross build is of the headless game only: a window run says so and fails.
window=$("${cross[@]}" --frames 1 --prefs "$dir/window.json" 2>&1)
status=$?
[ $status -eq 1 ] && grep -q "this build has no window" <<<"$window" ||
  { echo "a window run of the cross build: exit $status, $window"; fail=1; }
for build in native cross; do
  echo "$record" >"$dir/$build/session.json"
  play "$build" bot1 --seed 1 --autoplay --seconds 60 --script "$dir/bot.txt" || fail=1
  play "$build" bot2 --seed 2 --autoplay --seconds 60 --script "$dir/bot.txt" || fail=1
  play "$build" session --seed 11 --script "$dir/session.txt" --record "$dir/$build/session.tfreplay" || fail=1
done
[ $fail -eq 0 ] || exit 1

# Recordings made here, played there: the native session's, and those kept.
"${cross[@]}" --headless --replay "$dir/native/session.tfreplay" --report "$dir/cross/replayed.json" ||
  { echo "the cross build could not replay the native session"; fail=1; }
cmp -s <(tail -1 "$dir/native/session.out") "$dir/cross/replayed.json" ||
  { echo "the native session replayed by the cross build ends elsewhere"; fail=1; }
for kept in "$(dirname "$0")"/../scenes/recordings/*.tfreplay; do
  "${cross[@]}" --headless --replay "$kept" --report "$dir/cross/kept.json" &&
    cmp -s "${kept%.tfreplay}.json" "$dir/cross/kept.json" ||
    { echo "$(basename "$kept") replayed by the cross build ends elsewhere"; fail=1; }
done
[ $fail -eq 0 ] || exit 1

# The session did what it is there for: the life bought, then spent on the
# continue; the skin bought and worn; three deaths or more, as many runs.
grep -q '"lives":1,' "$dir/native/session.out" || { echo "the session bought no life"; fail=1; }
last=$(tail -1 "$dir/native/session.out")
for want in '"lives":0,' '"skinIndex":1,' '"runs":([3-9]|[1-9][0-9]),' '"deaths":([3-9]|[1-9][0-9]),'; do
  grep -Eq "$want" <<<"$last" || { echo "the session did not play as meant (no $want): $last"; fail=1; }
done

states=0
for name in "${runs[@]}"; do
  n=$(wc -l <"$dir/native/$name.out")
  states=$((states + n))
  differ=$(awk 'NR == FNR { a[FNR] = $0; next } a[FNR] != $0 { d++ } END { print d + 0 }' \
               "$dir/native/$name.out" "$dir/cross/$name.out")
  if [ "$differ" -ne 0 ] || ! cmp -s "$dir/native/$name.out" "$dir/cross/$name.out"; then
    echo "$name: $differ of $n states differ; the first:"
    diff "$dir/native/$name.out" "$dir/cross/$name.out" | head -4
    fail=1
  fi
  cmp -s "$dir/native/$name.json" "$dir/cross/$name.json" ||
    { echo "$name: the preference files differ:"; diff "$dir/native/$name.json" "$dir/cross/$name.json"; fail=1; }
done
[ $fail -eq 0 ] && echo "$states states (every 10 frames) and ${#runs[@]} preference files identical"
exit $fail
