#!/usr/bin/env bash
# The replay viewer in the real window: --start-frame 20 --pause runs the first frames unseen
# and stops at frame 20 with a notice over the picture; Right steps two frames, P resumes,
# Tab fast-forwards; the run's states are the same as the demo played straight, headless.
source "$(dirname "$0")/common.bash"
demo=$data/demos/short.demo

timeout 120 "$vexshard" --headless --replay "$demo" --trace headless.jsonl \
  || fail "headless run: status $?"

cat > session.sh <<'INNER'
set -u
vexshard=$1
demo=$2
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=no-such-driver
"$vexshard" --replay "$demo" --scale 2 --start-frame 20 --pause --trace window.jsonl \
  > out.txt 2> err.txt &
pid=$!
log() { echo "$*" >> session.log; }
waitfor() {  # waitfor TEXT: until standard error has the line
  for i in $(seq 1 150); do
    grep -qx "vexshard: $1" err.txt && return 0
    kill -0 $pid 2> /dev/null || { log "ended before '$1'"; return 1; }
    sleep 0.1
  done
  log "no '$1' in: $(cat err.txt)"
  return 1
}
waitfor "paused at frame 20" || exit 1
wid=$(xdotool search --name '^VEXSHARD$' 2> /dev/null | head -n1)
xdotool windowfocus --sync "$wid" 2> /dev/null || true
sleep 0.3
import -window "$wid" paused.png
xdotool key Right; waitfor "frame 21" || exit 1
xdotool key Right; waitfor "frame 22" || exit 1
xdotool key p; waitfor "resumed" || exit 1
xdotool keydown Tab; sleep 0.3; xdotool keyup Tab
for i in $(seq 1 150); do kill -0 $pid 2> /dev/null || break; sleep 0.1; done
wait $pid
echo $? > status.txt
INNER

timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" "$demo" \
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
echo "ok"
