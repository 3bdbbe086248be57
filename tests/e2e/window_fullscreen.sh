#!/usr/bin/env bash
# On a bare X server (no window manager): --fullscreen covers the whole screen and shows the
# whole picture at 4:3, centred; F11 gives the window back where it was, and again the whole
# screen. A window resized far beyond what can be drawn is shrunk back, and play goes on.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

cat > session.sh <<'INNER'
set -u
vexshard=$1
# shellcheck source=wait.bash
source "$2/wait.bash"
# The leaks reported at exit are the X and D-Bus client libraries' own, not the game's.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
log() { echo "$*" >> session.log; }
geometry() { xdotool getwindowgeometry "$(window_id)" | awk '/Position/ { p = $2 } /Geometry/ { g = $2 } END { print p, g }'; }
is_geometry() { [ "$(geometry)" = "$1" ]; }
"$vexshard" --fullscreen --scale 2 --trace - > trace.jsonl 2> err.txt &
pid=$!
wait_for 30 has_window || { log "no window"; exit 1; }
wait_for 30 frames_at_least trace.jsonl 2 || log "play never began"
wait_for 10 is_geometry "0,0 1024x768" || log "fullscreen: $(geometry)"
sleep 0.3  # a frame drawn at the new size
import -window root full.png
xdotool windowfocus --sync "$(window_id)" 2> /dev/null
xdotool key F11
wait_for 10 is_geometry "192,144 640x480" || log "back to the window: $(geometry)"
xdotool key F11
wait_for 10 is_geometry "0,0 1024x768" || log "fullscreen again: $(geometry)"
xdotool key F11
wait_for 10 is_geometry "192,144 640x480" || log "the window again: $(geometry)"
xdotool windowsize "$(window_id)" 32000 32000
sleep 1
ended $pid && log "a huge window ended the program: $(cat err.txt)"
geometry > huge.txt
kill -TERM $pid
wait_for 20 ended $pid || log "did not end"
INNER

timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" "$e2e" \
  || fail "session failed"
[ ! -s session.log ] || fail "$(cat session.log)"

# The picture spans 1024x768 exactly (4:3 fills the screen): the white status lines at its top
# and bottom edges are both on the screen, so nothing is cropped or magnified.
band() { convert full.png -crop "$1" +repage -format %c histogram:info:- |
         awk -F'[(),]' '{ if ($2 > 120 && $4 > 120) found = 1 } END { exit !found }'; }
band 1024x80+0+0 || fail "nothing drawn at the top: the picture is not all there"
band 1024x110+0+658 || fail "nothing drawn at the bottom: the picture is not all there"
read -r _ size < huge.txt
w=${size%x*} h=${size#*x}
[ "$w" -le 16384 ] && [ "$h" -le 16384 ] || fail "a huge window stayed $size"
echo "ok"
