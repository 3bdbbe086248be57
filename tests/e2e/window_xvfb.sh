#!/usr/bin/env bash
# The real window under Xvfb: it carries the game's icon, the play screen appears at 4:3, Space
# held and released fires, Esc ends play, the farewell stays until a key and the program ends
# with 0; SDL's disk audio driver records the title's three tones first (200, 250 and 200 Hz).
# The demo recorded meanwhile replays headless to the same run.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

cat > session.sh <<'INNER'
set -u
vexshard=$1
# shellcheck source=wait.bash
source "$2/wait.bash"
# The leaks reported at exit are the X and D-Bus client libraries' own, not the game's.
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$PWD/disk.raw
# The trace goes to standard output, written as the run goes, so the session can follow it.
"$vexshard" --scale 2 --trace - --record played.demo --screenshot farewell:farewell.png \
  > trace.jsonl 2> err.txt &
pid=$!
log() { echo "$*" >> session.log; }

# The play screen: the rocks' magenta shows only once the title is over.
magenta() { convert "$1" -format %c histogram:info:- |
            awk -F'[(),]' '{ if ($2 > 120 && $3 < 60 && $4 > 120) found = 1 } END { exit !found }'; }
play_screen() { ! ended $pid && import -window "$wid" shot.png 2> /dev/null && magenta shot.png; }
play_over() { ended $pid || { import -window "$wid" shot.png 2> /dev/null && ! magenta shot.png; }; }
wait_for 30 has_window || { log "no window"; kill $pid; exit 1; }
wid=$(window_id)
# The icon task bars show, at its size (xprop draws it as text, or lists its numbers).
xprop -id "$wid" _NET_WM_ICON 2> /dev/null | head -c 80 > icon.txt
wait_for 30 play_screen || { log "no play screen"; kill $pid; exit 1; }
xdotool windowfocus --sync "$wid" 2> /dev/null || true

# A press and release inside one frame shows only the release, so a key is held until a frame
# has read its press, and the next waits until a frame has read the release.
press() {  # KEY PRESS-CODE RELEASE-CODE
  xdotool keydown "$1"
  wait_for 20 file_has trace.jsonl "\"scanCode\":$2," || log "$1: press never read"
  xdotool keyup "$1"
  wait_for 20 file_has trace.jsonl "\"scanCode\":$3," || log "$1: release never read"
}
press Left 75 203
press space 57 185
import -window "$wid" play.png
# Esc is held until play is over and the farewell replaces the play screen.
xdotool keydown Escape
wait_for 20 play_over || log "play did not end"
xdotool keyup Escape
# The farewell is held until a key is pressed.
wait_for 20 test -s farewell.png || log "no farewell"
xdotool key Return
wait_for 20 ended $pid || log "vexshard did not end"
wait $pid
echo $? > status.txt
INNER

timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" bash session.sh "$vexshard" "$e2e" \
  || fail "session: $(cat session.log err.txt 2> /dev/null)"
[ "$(cat status.txt)" = 0 ] || fail "exit status $(cat status.txt): $(cat err.txt)"

# The window at 4:3, showing the play screen's colours: black, magenta rocks, the cyan ship,
# the white status line.
size=$(identify -format '%wx%h' play.png)
[ "$size" = 640x480 ] || fail "window is $size"
grep -qE '= 64, 64,|Icon \(64 x 64\)' icon.txt || fail "the window's icon: $(cat icon.txt)"
histogram=$(convert play.png -format %c histogram:info:-)
has() { awk -F'[(),]' -v r="$1" -v g="$2" -v b="$3" \
          '{ if ($2 == r && $3 == g && $4 == b) found = 1 } END { exit !found }' <<< "$histogram"; }
has 0 0 0 || fail "no black"
has 0 170 170 || fail "no cyan ship"
has 255 255 255 || fail "no white status line"
awk -F'[(),]' '{ if ($2 > 120 && $3 < 60 && $4 > 120) found = 1 } END { exit !found }' \
  <<< "$histogram" || fail "no magenta rocks"

# The cursor Left turned the ship (its prefix byte comes first, so frames read 0x4B); Space
# fired (its press read in some frame, a shot in flight); Esc ended play.
grep -q '"scanCode":75,.*"keyLeft":1' trace.jsonl || fail "Left's press never read"
grep -q '"scanCode":203,.*"keyLeft":0' trace.jsonl || fail "Left's release never read"
grep -q ' e0 4b$' played.demo || fail "demo lacks Left's bytes: $(cat played.demo)"
grep -q '"scanCode":57,.*"keyFire":1' trace.jsonl || fail "Space's press never read"
grep -q '"cues":\["cueFire"' trace.jsonl || fail "no shot fired"
grep -q '"scanCode":185,' trace.jsonl || fail "Space's release never read"
tail -n1 trace.jsonl | grep -q '"scanCode":1,.*"runState":0' || fail "play did not end on Esc"
[ "$(identify -format '%wx%h' farewell.png)" = 640x200 ] || fail "no farewell screen"

# The recorded demo holds the keys as the frames read them: replayed, it gives the same run.
grep -q ' 39$' played.demo && grep -q ' 01$' played.demo || fail "demo: $(cat played.demo)"
timeout 120 "$vexshard" --headless --replay played.demo --trace replayed.jsonl \
  || fail "replay of the recorded demo: status $?"
strip_clock() { sed 's/"clock":[^,]*,//' "$1"; }
cmp -s <(strip_clock trace.jsonl) <(strip_clock replayed.jsonl) \
  || fail "the recorded demo replays differently: $(diff <(strip_clock trace.jsonl) \
          <(strip_clock replayed.jsonl) | head -c 400)"

# The first three stretches of steady pitch on the recorded speaker output.
tones=$(od -An -v -td2 -w2 disk.raw | awk '
  function flush() { if (n >= 4) printf "%d %.3f\n", int(sum / n + 0.5), (last - first) / 48000
                     n = 0; sum = 0 }
  { v = $1 + 0; s = v > 1000 ? 1 : (v < -1000 ? -1 : 0)
    if (s == 0) { if (prev != 0 && NR - cross > 960) { flush(); prev = 0 }; next }
    if (prev == 0) cross = NR
    else if (s != prev) {
      f = 48000 / (2 * (NR - cross))
      if (n > 0 && (f > sum / n * 1.15 || f < sum / n * 0.85)) flush()
      if (n == 0) first = cross
      n++; sum += f; last = NR; cross = NR
    }
    prev = s }
  END { flush() }' | head -n3)
expected=(200 250 200)
i=0
while read -r hz seconds; do
  awk -v hz="$hz" -v want="${expected[$i]}" -v s="$seconds" \
    'BEGIN { exit !(hz > want * 0.95 && hz < want * 1.05 && s > 0.04 && s < 0.07) }' \
    || fail "tone $((i + 1)) is $hz Hz for $seconds s; tones: $(echo $tones)"
  i=$((i + 1))
done <<< "$tones"
[ "$i" -eq 3 ] || fail "found $i tones: $tones"
echo "ok"
