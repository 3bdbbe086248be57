#!/usr/bin/env bash
# The ways a window run ends. The farewell stays until a key is pressed, and its result line
# is left on standard output (but not in a timing record written there), after the outputs are
# written. SIGTERM, SIGINT and SIGHUP end play as closing the window does, with 143, 130 and 129,
# and each leaves a demo that replays (headless, or in the window) to the frame the run reached
# and no further. The port's own keys (F11, P) are not "any key" at the farewell. Esc ends a
# replay's play in the window, with its farewell and result line.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

cat > session.sh <<'INNER'
set -u
vexshard=$1 e2e=$2 demo=$3
# shellcheck source=wait.bash
source "$e2e/wait.bash"
# The leaks reported at exit are the X and D-Bus client libraries' own, not the game's.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
log() { echo "$*" >> session.log; }
await() { wait_for 60 "$@" || log "timed out: $*"; }

# The farewell is held until a key: Esc ends play, the farewell shows, the program waits.
# hold_farewell NAME OPTIONS...: a run to its farewell and past it, its outputs NAME.*.
hold_farewell() {
  local name=$1
  shift
  "$vexshard" --screenshot "farewell:$name.png" "$@" > "$name.out" 2> "$name.err" &
  pid=$!
  await has_window
  xdotool windowfocus --sync "$(window_id)" 2> /dev/null
  # Esc is held from the title (which takes no keys: the port keeps the code for play's first
  # frame) until the farewell shows: a press and release inside one frame shows only the
  # release.
  xdotool keydown Escape
  await test -s "$name.png"
  xdotool keyup Escape
  sleep 1.5
  ended "$pid" && log "$name: the farewell was not held"
  xdotool key F11
  xdotool key p
  sleep 1.5
  ended "$pid" && log "$name: F11 or P ended the farewell"
  xdotool key a
  await ended "$pid"
  wait "$pid"; echo $? > "$name.status"
}
hold_farewell held
# The same with the timing record on standard output: the result line stays out of it.
hold_farewell timed --timing -

# The result line's reader has gone: the outputs, written before it, are all there.
"$vexshard" --frames 30 --record piped.demo --audio-out piped.wav 2> piped.err | true
echo "${PIPESTATUS[0]}" > piped.status

# Each signal during play: the run ends at once, writing its demo.
# A script's background job starts with SIGINT ignored (which the program keeps, as it keeps
# nohup's SIGHUP): each signal is put back to its default, as a terminal leaves it.
for signal in TERM INT HUP; do
  env --default-signal=$signal "$vexshard" --record $signal.demo --trace - \
    > $signal.jsonl 2> $signal.err &
  pid=$!
  await frames_at_least $signal.jsonl 10
  kill "-$signal" "$pid"
  await ended "$pid"
  wait "$pid"; echo $? > "$signal.status"
done

# Closed by the window's close button during play; replayed in the window, the demo stops at
# its last frame (and the program ends by itself after the farewell).
"$vexshard" --record closed.demo --trace - > closed.jsonl 2> closed.err &
pid=$!
await frames_at_least closed.jsonl 10
python3 "$e2e/helpers/close_window.py" "$(window_id)"
await ended "$pid"
wait "$pid"; echo $? > closed.status
"$vexshard" --replay closed.demo --trace closed-replay.jsonl > /dev/null 2> closed-replay.err &
pid=$!
await ended "$pid"
wait "$pid"; echo $? > closed-replay.status

# Esc during a replay ends its play there; the farewell follows, and the program ends by itself.
"$vexshard" --replay "$demo" --trace - --screenshot farewell:esc-farewell.png \
  > esc-replay.jsonl 2> esc-replay.err &
pid=$!
await frames_at_least esc-replay.jsonl 10
xdotool windowfocus --sync "$(window_id)" 2> /dev/null
xdotool key Escape
await ended "$pid"
wait "$pid"; echo $? > esc-replay.status
# So does Esc during the title, and the result line is left on standard output.
"$vexshard" --replay "$demo" > esc-title.out 2> esc-title.err &
pid=$!
await has_window
xdotool windowfocus --sync "$(window_id)" 2> /dev/null
xdotool key Escape
await ended "$pid"
wait "$pid"; echo $? > esc-title.status
INNER

# Space held from the first frame: play lasts long enough for a key to come in time.
printf 'vexshard-demo 1\nclock 100\n1 39\n' > space.demo
timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" "$e2e" \
  "$PWD/space.demo" || fail "session: $(cat session.log 2> /dev/null)"
[ ! -s session.log ] || fail "$(cat session.log)"

[ "$(cat held.status)" = 0 ] || fail "held farewell: status $(cat held.status): $(cat held.err)"
grep -qx 'You ended at level 1 with a score of [0-9]*' held.out \
  || fail "no result line on standard output: $(cat held.out)"
[ "$(cat timed.status)" = 0 ] || fail "timed farewell: status $(cat timed.status): $(cat timed.err)"
[ -s timed.out ] && ! grep -qv '^{"frame":[0-9]*,"scanCode":[0-9]*,"read":[0-9.]*,"shown":[0-9.]*}$' \
  timed.out || fail "standard output is not the timing record alone: $(head -c 400 timed.out)"

[ "$(cat piped.status)" = 0 ] && grep -qx 'end 30' piped.demo && [ "$(soxi -s piped.wav)" -gt 0 ] \
  || fail "the result line into a closed pipe: status $(cat piped.status): $(cat piped.err)"

last_frame() { tail -n1 "$1" | sed 's/^{"frame":\([0-9]*\),.*/\1/'; }
strip_clock() { sed 's/"clock":[^,]*,//' "$1"; }
for case in TERM:143 INT:130 HUP:129; do
  signal=${case%:*} want=${case#*:}
  [ "$(cat $signal.status)" = "$want" ] || fail "SIG$signal: status $(cat $signal.status)"
  frame=$(last_frame $signal.jsonl)
  grep -qx "end $frame" $signal.demo || fail "SIG$signal: demo does not end at $frame: $(tail -n2 $signal.demo)"
  timeout 120 "$vexshard" --headless --replay $signal.demo --trace $signal-replay.jsonl \
    || fail "SIG$signal: replay status $?"
  cmp -s <(strip_clock $signal.jsonl) <(strip_clock $signal-replay.jsonl) \
    || fail "SIG$signal: the demo replays differently"
done

[ "$(cat closed.status)" = 0 ] || fail "closed: status $(cat closed.status): $(cat closed.err)"
[ "$(cat closed-replay.status)" = 0 ] || fail "closed replay: status $(cat closed-replay.status)"
frame=$(last_frame closed.jsonl)
grep -qx "end $frame" closed.demo || fail "closed: demo does not end at $frame"
cmp -s <(strip_clock closed.jsonl) <(strip_clock closed-replay.jsonl) \
  || fail "closed: the replay in the window did not stop at frame $frame:" \
          "$(last_frame closed-replay.jsonl)"

[ "$(cat esc-replay.status)" = 0 ] || fail "Esc in a replay: status $(cat esc-replay.status)"
[ -s esc-farewell.png ] && [ ! -s esc-replay.err ] \
  || fail "Esc in a replay: no farewell: $(cat esc-replay.err)"
[ "$(cat esc-title.status)" = 0 ] || fail "Esc in a replay's title: status $(cat esc-title.status)"
grep -qx 'You ended at level 1 with a score of [0-9]*' esc-title.out \
  || fail "Esc in a replay's title: no result line: $(cat esc-title.out esc-title.err)"
timeout 120 "$vexshard" --headless --replay space.demo --trace whole.jsonl
[ "$(last_frame esc-replay.jsonl)" -lt "$(last_frame whole.jsonl)" ] \
  || fail "Esc did not end the replay early"
echo "ok"
