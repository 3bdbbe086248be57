#!/usr/bin/env bash
# The replay viewer in the real window: --start-frame 20 --pause runs the first frames unseen
# and stops at frame 20 with a notice over the picture; Right steps two frames, P resumes,
# Tab fast-forwards; the run's states are the same as the demo played straight, headless. At
# the demo's last frame (its Esc ends the game at frame 80) a step says so, and runs nothing.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
demo=$data/demos/short.demo

timeout 120 "$vexshard" --headless --replay "$demo" --trace headless.jsonl \
  || fail "headless run: status $?"

cat > session.sh <<'INNER'
set -u
vexshard=$1
demo=$2
# shellcheck source=wait.bash
source "$3/wait.bash"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=no-such-driver
"$vexshard" --replay "$demo" --scale 2 --start-frame 20 --pause --trace - \
  > window.jsonl 2> err.txt &
pid=$!
# said LINE: standard error has that line of the program's.
errors=err.txt
said() { grep -qx "vexshard: $1" "$errors" 2> /dev/null; }
step() {  # step KEY LINE: press KEY, then wait until the program says LINE
  xdotool key "$1"
  wait_for 20 said "$2" || { echo "no '$2' after $1" >> session.log; exit 1; }
}
wait_for 30 said "paused at frame 20" && wait_for 10 has_window \
  || { echo "never paused at frame 20" >> session.log; exit 1; }
wid=$(window_id)
xdotool windowfocus --sync "$wid" 2> /dev/null || true
sleep 0.3
import -window "$wid" paused.png
step Right "frame 21"
step Right "frame 22"
step p "resumed"
xdotool keydown Tab; sleep 0.3; xdotool keyup Tab
wait_for 30 ended $pid || kill $pid
wait $pid
echo $? > status.txt

errors=last_err.txt
"$vexshard" --replay "$demo" --start-frame 80 --pause 2> "$errors" &
pid=$!
wait_for 30 said "paused at frame 80" || { echo "never paused at frame 80" >> session.log; exit 1; }
xdotool windowfocus --sync "$(window_id)" 2> /dev/null || true
step Right "frame 80 is the replay's last frame"
step p "resumed"
wait_for 30 ended $pid || kill $pid
wait $pid
echo $? > last_status.txt
INNER

timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" "$demo" "$e2e" \
  || fail "session: $(cat session.log err.txt 2> /dev/null)"
[ "$(cat status.txt)" = 0 ] || fail "replay exit status $(cat status.txt): $(cat err.txt)"

strip_clock() { sed 's/"clock":[^,]*,//' "$1"; }
cmp -s <(strip_clock headless.jsonl) <(strip_clock window.jsonl) \
  || fail "viewed replay differs from headless: $(diff <(strip_clock headless.jsonl) \
          <(strip_clock window.jsonl) | head -c 400)"

# The notice is drawn at the picture's lower left in white; the game's page has none there.
notice=$(convert paused.png -crop 300x24+0+452 +repage -format %c histogram:info:-)
grep -q '(255,255,255' <<< "$notice" || fail "no notice over the picture: $notice"
"$vexshard" --headless --replay "$demo" --screenshot 20:frame20.png
page=$(convert frame20.png -crop 150x10+0+188 +repage -format %c histogram:info:-)
! grep -q '(255,255,255' <<< "$page" || fail "the page itself has white there"
grep -qx 'vexshard: fast-forwarded to frame [0-9]*' err.txt || fail "no fast-forward: $(cat err.txt)"
[ "$(cat last_status.txt)" = 0 ] || fail "the last frame's replay: status $(cat last_status.txt)"
! grep -q 'frame 81' last_err.txt || fail "a step past the end: $(cat last_err.txt)"
echo "ok"
