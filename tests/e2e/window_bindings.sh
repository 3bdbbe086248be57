#!/usr/bin/env bash
# Keys rebound in the settings file, in the real window: A bound to turning left sends the
# cursor Left arrow's codes, the Left arrow bound to nothing is not heard, P pauses and
# resumes; the demo recorded meanwhile holds just those codes and replays headless.
source "$(dirname "$0")/common.bash"
printf '[keys]\nleft = ["A"]\n' > bind.toml

cat > session.sh <<'INNER'
set -u
vexshard=$1
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=no-such-driver
"$vexshard" --config bind.toml --record played.demo > out.txt 2> err.txt &
pid=$!
wid=""
for i in $(seq 1 100); do
  wid=$(xdotool search --name '^VEXSHARD$' 2> /dev/null | head -n1)
  [ -n "$wid" ] && break
  sleep 0.1
done
sleep 3.5
xdotool windowfocus --sync "$wid" 2> /dev/null || true
xdotool keydown a; sleep 0.25; xdotool keyup a
xdotool keydown Left; sleep 0.25; xdotool keyup Left
xdotool key p; sleep 0.3; xdotool key p; sleep 0.2
xdotool keydown Escape; sleep 0.25; xdotool keyup Escape
for i in $(seq 1 100); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
wait $pid
echo $? > status.txt
INNER

timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" \
  || fail "session failed"
[ "$(cat status.txt)" = 0 ] || fail "exit status $(cat status.txt): $(cat err.txt)"
codes=$(sed -n 's/^[0-9][0-9]* //p' played.demo | tr '\n' ' ')
[ "$codes" = "e0 4b e0 cb 01 " ] || fail "the demo's codes: $codes"
grep -qx 'vexshard: paused' err.txt && grep -qx 'vexshard: resumed' err.txt \
  || fail "P did not pause and resume: $(cat err.txt)"
timeout 60 "$vexshard" --headless --replay played.demo > /dev/null || fail "replay: status $?"
echo "ok"
