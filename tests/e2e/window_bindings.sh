#!/usr/bin/env bash
# Keys rebound in the settings file, in the real window: A bound to turning left sends the
# cursor Left arrow's codes, the Left arrow bound to nothing is not heard, P pauses and
# resumes; the demo recorded meanwhile holds just those codes and replays headless.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
printf '[keys]\nleft = ["A"]\n' > bind.toml

cat > session.sh <<'INNER'
set -u
vexshard=$1
# shellcheck source=wait.bash
source "$2/wait.bash"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=no-such-driver
# The trace goes to standard output, written as the run goes, so the session can follow it.
"$vexshard" --config bind.toml --record played.demo --trace - > trace.jsonl 2> err.txt &
pid=$!
wait_for 30 has_window || echo "no window" >> err.txt
wid=$(window_id)
# Play has begun once the trace holds frames after frame 0; half a second of it lets the window
# settle before it takes the keyboard (the trace comes line by line, without delay).
wait_for 30 frames_at_least trace.jsonl 30 || echo "no frames" >> err.txt
xdotool windowfocus --sync "$wid" 2> /dev/null || true
xdotool keydown a; sleep 0.25; xdotool keyup a
xdotool keydown Left; sleep 0.25; xdotool keyup Left
xdotool key p
wait_for 20 file_has err.txt 'paused' || true
xdotool key p
wait_for 20 file_has err.txt 'resumed' || true
xdotool keydown Escape; sleep 0.25; xdotool keyup Escape
end_farewell $pid || kill $pid
wait $pid
echo $? > status.txt
INNER

timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" "$e2e" \
  || fail "session failed"
[ "$(cat status.txt)" = 0 ] || fail "exit status $(cat status.txt): $(cat err.txt)"
codes=$(sed -n 's/^[0-9][0-9]* //p' played.demo | tr '\n' ' ')
[ "$codes" = "e0 4b e0 cb 01 " ] || fail "the demo's codes: $codes"
grep -qx 'vexshard: paused' err.txt && grep -qx 'vexshard: resumed' err.txt \
  || fail "P did not pause and resume: $(cat err.txt)"
timeout 60 "$vexshard" --headless --replay played.demo > /dev/null || fail "replay: status $?"
echo "ok"
