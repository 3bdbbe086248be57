#!/usr/bin/env bash
# A headless replay of the short demo: its frame count, final state, screenshots, farewell text,
# result line and sound file.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

timeout 120 "$vexshard" --headless --replay "$data/demos/short.demo" --trace trace.jsonl \
  --screenshot 70:frame70.png --screenshot title:title.png --screenshot farewell:farewell.png \
  --text-dump farewell:farewell.txt --text-dump title:title.txt --audio-out run.wav \
  > stdout.txt 2> stderr.txt || fail "exit status $? ($(cat stderr.txt))"
# Standard output holds the farewell's result line alone, so the replay checks a demo's claim.
[ "$(cat stdout.txt)" = "You ended at level 1 with a score of 100" ] \
  || fail "unexpected output: $(cat stdout.txt)"

# Frames 0 (as play begins) to 80, where the demo's Esc is read.
[ "$(wc -l < trace.jsonl)" -eq 81 ] || fail "trace has $(wc -l < trace.jsonl) lines, not 81"
head -n1 trace.jsonl | grep -q '^{"frame":0,"clock":43203.38,"shipX":160,"shipY":100,' \
  || fail "frame 0: $(head -c 120 trace.jsonl)"
head -n1 trace.jsonl | grep -q '"placed":\[' || fail "frame 0 lacks the placed rocks"
head -n1 trace.jsonl | grep -q '"cues":\["cueTitle","cueNewLevel"\]}$' || fail "frame 0 cues"
[ "$(grep -c '"placed"' trace.jsonl)" -eq 1 ] || fail "placed outside frame 0"
last=$(tail -n1 trace.jsonl)
for field in '"frame":80' '"scanCode":1,' '"runState":0' '"score":100,' '"lives":3,' \
             '"level":1,' '"bonusPoints":100,' '"shipHeading":5.625,' '"shipX":268.88116,'; do
  grep -qF "$field" <<< "$last" || fail "last frame lacks $field: ${last:0:300}"
done
grep -q '"frame":71,.*"cues":\["cueFire","cueRockHit"\]' trace.jsonl || fail "no hit in frame 71"

# The frame screenshot at native size: black, the ship in cyan, the status line in white.
[ "$(identify -format '%wx%h' frame70.png)" = 320x200 ] || fail "frame70.png size"
pixel() { convert "$1" -format "%[pixel:p{$2}]" info:; }
[ "$(pixel frame70.png 0,0)" = "srgb(0,0,0)" ] || fail "corner $(pixel frame70.png 0,0)"
[ "$(pixel frame70.png 300,117)" = "srgb(0,170,170)" ] || fail "ship $(pixel frame70.png 300,117)"
[ "$(pixel frame70.png 10,8)" = "srgb(255,255,255)" ] || fail "status $(pixel frame70.png 10,8)"
[ "$(identify -format '%wx%h' title.png)" = 640x200 ] || fail "title.png size"
[ "$(identify -format '%wx%h' farewell.png)" = 640x200 ] || fail "farewell.png size"

# The farewell's two lines, trailing blanks kept.
[ "$(wc -l < farewell.txt)" -eq 25 ] || fail "farewell dump has $(wc -l < farewell.txt) lines"
row2=$(sed -n 2p farewell.txt)
[ "${#row2}" -eq 80 ] || fail "row 2 is ${#row2} characters"
[ "$row2" = "$(printf '%-80s' 'You ended at level 1 with a score of 100 ')" ] || fail "row 2: $row2"
[ "$(sed -n 17p title.txt | cut -c30-43)" = "         SHARD" ] || fail "title row 17: $(sed -n 17p title.txt)"
grep -q '█' title.txt || fail 'title dump lacks the block letters'

# 16-bit mono at 48 kHz, as long as the run: the title, 80 frames at 60 fps, the farewell.
[ "$(soxi -r run.wav)" = 48000 ] && [ "$(soxi -c run.wav)" = 1 ] && [ "$(soxi -b run.wav)" = 16 ] \
  || fail "wav format"
seconds=$(soxi -D run.wav)
awk -v s="$seconds" 'BEGIN { exit !(s > 7 && s < 8.5) }' || fail "wav lasts $seconds s"
echo "ok"
