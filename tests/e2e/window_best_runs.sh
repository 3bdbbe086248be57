#!/usr/bin/env bash
# The best runs. A game played in the window, ended with Esc and a key at the farewell, is kept:
# `--best` lists it with the score its farewell printed, and its kept demo replayed headless
# prints that score. Two games ending at once are both kept. A kept demo edited so it no longer
# reaches its score is left out of `--best`, with a warning naming it. Headless runs, and games
# with keeping turned off, leave the folder untouched; headless runs cannot watch a kept run.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

best=$XDG_DATA_HOME/vexshard/best

cat > session.sh <<'INNER'
set -u
vexshard=$1 e2e=$2
# shellcheck source=wait.bash
source "$e2e/wait.bash"
# The leaks reported at exit are the X and D-Bus client libraries' own, not the game's.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
log() { echo "$*" >> session.log; }
await() { wait_for 60 "$@" || log "timed out: $*"; }

# A game: once play has begun, Space then Left held (the ship fires and spins, and the rocks
# around it are hit), then Esc held until the farewell shows, then a key. The timing record,
# written as play goes, tells when it has begun; the farewell's text holds its result line.
"$vexshard" --timing - --text-dump farewell:played.txt > played.jsonl 2> played.err &
pid=$!
await has_window
xdotool windowfocus --sync "$(window_id)" 2> /dev/null
await frames_at_least played.jsonl 2
xdotool keydown space
await frames_at_least played.jsonl 10
xdotool keydown Left
await frames_at_least played.jsonl 400
xdotool keyup Left keyup space keydown Escape
await test -s played.txt
xdotool keyup Escape
await file_has played.err 'A best run'
end_farewell "$pid" || log "the farewell did not end"
wait "$pid"; echo $? > played.status

# The kept run watched in the window: the viewer ends by itself after the farewell.
"$vexshard" --replay best:1 > watched.out 2> watched.err
echo $? > watched.status

# Two games ending at once.
"$vexshard" --frames 40 > first.out 2> first.err &
first=$!
"$vexshard" --frames 40 > second.out 2> second.err &
second=$!
await ended "$first"
await ended "$second"
wait "$first"; echo $? > first.status
wait "$second"; echo $? > second.status

# With keeping turned off in the settings, a game is not offered.
printf '[best-runs]\nkeep = false\n' > off.toml
"$vexshard" --config off.toml --frames 20 > off.out 2> off.err
echo $? > off.status
INNER

timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" "$e2e" \
  || fail "session: $(cat session.log 2> /dev/null)"
[ ! -s session.log ] || fail "$(cat session.log)"

[ "$(cat played.status)" = 0 ] || fail "the game: status $(cat played.status): $(cat played.err)"
result=$(sed -n '2s/ *$//p' played.txt)
[[ $result =~ ^You\ ended\ at\ level\ ([0-9]+)\ with\ a\ score\ of\ ([0-9]+)$ ]] \
  || fail "the game's result line: $result"
level=${BASH_REMATCH[1]} score=${BASH_REMATCH[2]}
[ "$(cat played.err)" = "vexshard: A best run: #1 of 1" ] \
  || fail "the game's standard error: $(cat played.err)"
[ "$(cat watched.status)" = 0 ] && [ "$(cat watched.out)" = "$result" ] \
  || fail "--replay best:1: status $(cat watched.status): $(cat watched.out watched.err)"
[ ! -s watched.err ] || fail "--replay best:1 said: $(cat watched.err)"
for game in first second; do
  [ "$(cat $game.status)" = 0 ] || fail "$game of two: status $(cat $game.status)"
  grep -qx 'vexshard: A best run: #[1-3] of [23]' $game.err || fail "$game of two: $(cat $game.err)"
done

[ "$(cat off.status)" = 0 ] && [ ! -s off.err ] || fail "keep = false: $(cat off.err)"

"$vexshard" --best > listed.txt 2> listed.err || fail "--best: status $?"
[ ! -s listed.err ] || fail "--best said: $(cat listed.err)"
[ "$(wc -l < listed.txt)" = 3 ] || fail "--best does not list three runs: $(cat listed.txt)"
line='^ *[1-3]\. score *'$score'  level *'$level'  *[0-9]* frames ([0-9]*:[0-9][0-9])  [0-9-]* [0-9:]*$'
grep -q "$line" listed.txt || fail "the game is not listed with score $score: $(cat listed.txt)"

refused 2 "no best run #4: 3 kept in $best" --replay best:4

# The played game's demo (the two others end at frame 40), replayed headless, prints its score.
played=$(grep -L -x 'end 40' "$best"/*.demo)
[ "$("$vexshard" --headless --replay "$played")" = "$result" ] \
  || fail "the kept demo $played does not replay to: $result"

# Headless runs neither read nor write the best runs.
state() { find "$best" -printf '%p %s %T@\n' | sort; }
before=$(state)
"$vexshard" --headless --frames 40 > /dev/null || fail "a headless game: status $?"
"$vexshard" --headless --replay "$played" --record again.demo > /dev/null \
  || fail "a headless replay: status $?"
refused 2 'best:N needs the window' --headless --replay best:1
[ "$(state)" = "$before" ] || fail "a headless run changed the best runs: $(state)"
cmp -s again.demo "$played" || fail "the kept demo is not the run's own"

# A kept demo cut to half its frames no longer reaches its run: it is left out, by name.
half=$(($(sed -n 's/^end \([0-9]*\)$/\1/p' "$played") / 2))
awk -v half="$half" '$1 ~ /^[0-9]+$/ && $1 > half { next } /^end / { $2 = half } { print }' \
  "$played" > cut.demo
mv cut.demo "$played"
"$vexshard" --best > edited.txt 2> edited.err || fail "--best after the edit: status $?"
[ "$(wc -l < edited.txt)" = 2 ] || fail "the edited run is listed: $(cat edited.txt)"
[ "$(wc -l < edited.err)" = 1 ] && grep -q "best run #[1-3] ($played) left out: its demo replays to" \
  edited.err || fail "no warning naming the edited demo: $(cat edited.err)"

# With nowhere to keep them, the list is a warning, and the status still 0.
env -u HOME -u XDG_DATA_HOME "$vexshard" --best > nowhere.txt 2> nowhere.err \
  || fail "--best with no HOME: status $?"
[ "$(cat nowhere.err)" = "vexshard: no best runs: neither XDG_DATA_HOME nor HOME is set" ] \
  || fail "--best with no HOME: $(cat nowhere.err)"
echo "ok: the game scored $score at level $level"
