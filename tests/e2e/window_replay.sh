#!/usr/bin/env bash
# A demo replayed in the window plays the same run as headless, frame for frame (only the
# clock readings differ: the window's clock is the real one), whatever keys are pressed
# meanwhile. Without an audio device the game still runs, with one warning line. F12 saves a
# screenshot at native size and at 4:3 in the pictures folder, and Ctrl+F8 mutes; Ctrl+C ends a
# run at once with status 130. A video of the window's run keeps the run's own time; SIGTERM
# while it is rendered drops it.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
demo=$data/demos/short.demo

timeout 120 "$vexshard" --headless --replay "$demo" --trace headless.jsonl --audio-out headless.wav \
  || fail "headless run: status $?"

cat > session.sh <<'INNER'
set -u
vexshard=$1
demo=$2
# shellcheck source=wait.bash
source "$3/wait.bash"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=no-such-driver XDG_PICTURES_DIR=$PWD/pictures
# The trace goes to standard output, written as the run goes, so the session can follow it.
"$vexshard" --replay "$demo" --trace - --video-out window.mp4 > window.jsonl 2> err.txt &
pid=$!
wait_for 30 has_window || echo "no window" >> err.txt
wid=$(window_id)
# Play has begun once the trace holds frames after frame 0.
wait_for 30 frames_at_least window.jsonl 2 || echo "no frames" >> err.txt
xdotool windowfocus --sync "$wid" 2> /dev/null || true
# Keys of the real keyboard play no part in a replay (Left is held over a few frames); window
# commands still work.
held_from=$(cat window.jsonl | wc -l)
xdotool keydown Left
wait_for 20 frames_at_least window.jsonl $((held_from + 3)) || true
xdotool keyup Left
xdotool key F12
wait_for 20 file_has err.txt 'screenshot saved as' || true
xdotool key ctrl+F8
wait_for 20 file_has err.txt 'sound muted' || true
# The end includes rendering the run's video.
wait_for 90 ended $pid || kill $pid
wait $pid
echo $? > status.txt

# Ctrl+C: the program ends at once, with status 130; the video it would have rendered is not
# written, and the line that says so names it printably.
# (A script's background job starts with SIGINT ignored, which the program keeps; a terminal's
# Ctrl+C reaches a program that has it at its default, as here.)
env --default-signal=INT "$vexshard" --video-out "$(printf 'cut\033.mp4')" > interrupted.txt 2>&1 &
pid=$!
wait_for 30 has_window || true
kill -INT $pid
wait_for 10 ended $pid || kill -KILL $pid
wait $pid
echo $? > interrupted_status.txt

# SIGTERM while the run's video is rendered, after the window has gone: the video is dropped.
# One encoding thread keeps the render long enough for the signal to land in it on many cores.
env --default-signal=TERM "$vexshard" --replay "$4" --frames 3000 --fps 0 \
  --video-out rendered.mp4 --video-threads 1 > /dev/null 2> rendered.err &
pid=$!
wait_for 30 has_window || true
no_window() { ! has_window; }
wait_for 120 no_window || true
kill -TERM $pid
wait_for 60 ended $pid || kill -KILL $pid
wait $pid
echo $? > rendered_status.txt
INNER

python3 "$data/../model/soak_demo.py" 2 3000 > long.demo
timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" "$demo" "$e2e" \
  "$PWD/long.demo" || fail "session failed"
[ "$(cat status.txt)" = 0 ] || fail "replay exit status $(cat status.txt): $(cat err.txt)"
[ "$(cat interrupted_status.txt)" = 130 ] || fail "Ctrl+C: status $(cat interrupted_status.txt)"
grep -qxF 'vexshard: cut\x1b.mp4 not written: interrupted' interrupted.txt \
  || fail "Ctrl+C: $(cat -v interrupted.txt)"
! ls cut* > /dev/null 2>&1 || fail "Ctrl+C: a video was left: $(ls cut*)"
[ "$(cat rendered_status.txt)" = 143 ] && [ ! -e rendered.mp4 ] \
  && [ "$(tail -n1 rendered.err)" = "vexshard: rendered.mp4 not written: interrupted" ] \
  || fail "SIGTERM in the render: status $(cat rendered_status.txt): $(cat rendered.err)"
[ -z "$(find . -maxdepth 1 -name '*.tmp')" ] || fail "temporary files left: $(ls -A)"

strip_clock() { sed 's/"clock":[^,]*,//' "$1"; }
cmp -s <(strip_clock headless.jsonl) <(strip_clock window.jsonl) \
  || fail "window replay differs from headless: $(diff <(strip_clock headless.jsonl) \
          <(strip_clock window.jsonl) | head -c 400)"

grep -c . err.txt > /dev/null
[ "$(grep -vc 'screenshot saved as\|sound muted' err.txt)" -eq 1 ] \
  || fail "expected one warning line about audio: $(cat err.txt)"
shot=$(sed -n 's/^vexshard: screenshot saved as \(.*\) and .*/\1/p' err.txt)
wide=$(sed -n 's/^vexshard: screenshot saved as .* and //p' err.txt)
[ -f "$shot" ] && [ -f "$wide" ] || fail "no F12 screenshots: $(cat err.txt)"
[ "$(dirname "$shot")" = "$work/pictures/vexshard" ] || fail "screenshot folder $(dirname "$shot")"
case "$(basename "$shot")" in vexshard-2*.png) ;; *) fail "screenshot name $shot" ;; esac
[ "$(identify -format '%wx%h' "$shot")" = 320x200 ] || fail "screenshot size"
[ "$(identify -format '%wx%h' "$wide")" = 1280x960 ] || fail "4:3 screenshot size"
frames=$(( ($(soxi -s headless.wav) + 799) / 800 ))
counted=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames \
  -of default=nw=1:nk=1 window.mp4)
[ "$counted" = "$frames" ] || fail "window video has $counted pictures, the run took $frames"
grep -q 'sound muted' err.txt || fail "Ctrl+F8 did not mute: $(cat err.txt)"
echo "ok"
