#!/usr/bin/env bash
# The short demo as a video in both containers: the codecs, size and rate, one picture per 1/60 s
# of the run's own time (waits included), the sound as long as the run's, and the play screen as
# the enlarged screenshot shows it; the file written as every output is. Also: the bad path and
# frame-range screenshots.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

demo="$data/demos/short.demo"
timeout 120 "$vexshard" --headless --replay "$demo" --audio-out run.wav \
  --screenshot 80:f80.png --screenshot title:title.png --screenshot-scale 3 2> stderr.txt || fail "screenshot run ($(cat stderr.txt))"
[ "$(identify -format '%wx%h' f80.png)" = 960x720 ] || fail "scaled screenshot is $(identify -format '%wx%h' f80.png)"
samples=$(soxi -s run.wav)
# One picture for every 1/60 s the run took, rounded up: 800 samples at 48 kHz.
frames=$(( (samples + 799) / 800 ))
[ "$frames" -gt $((80 + 5 * 60)) ] || fail "only $frames pictures expected: the waits are missing"

probe() { ffprobe -v error -select_streams "$2" -show_entries "stream=$3" -of default=nw=1:nk=1 "$1"; }
check_video() {
  local file=$1 vcodec=$2 acodec=$3
  timeout 300 "$vexshard" --headless --replay "$demo" --video-out "$file" > out.txt 2> err.txt \
    || fail "$file: exit status $? ($(cat err.txt))"
  [ "$(cat out.txt)" = "You ended at level 1 with a score of 100" ] && [ ! -s err.txt ] \
    || fail "$file: unexpected output: $(cat out.txt err.txt)"
  [ "$(probe "$file" v codec_name)" = "$vcodec" ] || fail "$file: video is $(probe "$file" v codec_name)"
  [ "$(probe "$file" a codec_name)" = "$acodec" ] || fail "$file: sound is $(probe "$file" a codec_name)"
  [ "$(probe "$file" v width,height | paste -sd x)" = 960x720 ] || fail "$file: size"
  [ "$(probe "$file" v r_frame_rate)" = 60/1 ] || fail "$file: rate $(probe "$file" v r_frame_rate)"
  local counted
  counted=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames \
    -of default=nw=1:nk=1 "$file")
  [ "$counted" -eq "$frames" ] || fail "$file: $counted pictures, not $frames"
  # The decoded sound lasts as long as the run, within one picture.
  local decoded
  decoded=$(( $(ffmpeg -v error -i "$file" -map 0:a -f s16le -ac 1 -ar 48000 - | wc -c) / 2 ))
  [ $((decoded - samples)) -le 800 ] && [ $((samples - decoded)) -le 800 ] \
    || fail "$file: $decoded samples of sound, the run had $samples"
  # The title's three tones hold a black screen first (so the first picture is dark); 1 s in,
  # the title is in its pause. 2.5 s before the end the farewell's first second still shows
  # frame 80.
  [ "$(ffmpeg -v error -i "$file" -frames:v 1 -vf format=gray -f rawvideo - | od -An -tu1 -v |
       awk '{ for (i = 1; i <= NF; i++) if ($i > 40) bright++ } END { print bright + 0 }')" = 0 ] \
    || fail "$file: the first picture is not the black screen of the title's tones"
  same_picture "$file" 1 title.png
  same_picture "$file" "$(awk -v s="$samples" 'BEGIN { printf "%.3f", s / 48000 - 2.5 }')" f80.png
}
same_picture() {
  local file=$1 at=$2 expected=$3 psnr
  ffmpeg -v error -ss "$at" -i "$file" -frames:v 1 -y "$file.png"
  psnr=$(ffmpeg -i "$file.png" -i "$expected" -lavfi psnr -f null - 2>&1 |
         sed -n 's/.*average:\([0-9.inf]*\).*/\1/p')
  awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p > 30) }' \
    || fail "$file at $at s differs from $expected (PSNR $psnr dB)"
}
check_video clip.mp4 h264 aac
check_video clip.webm vp9 opus
[ -z "$(find . -name '.*.tmp')" ] || fail "temporary files left: $(find . -name '.*.tmp')"

# Another size keeps the picture at 4:3, between black bars.
timeout 120 "$vexshard" --headless --frames 2 --video-out wide.mp4 --video-size 320x180 \
  || fail "wide video: exit status $?"
[ "$(probe wide.mp4 v width,height | paste -sd x)" = 320x180 ] || fail "wide video size"

# A path that cannot be written is one line before play: no trace is started.
refused 1 'missing/clip.mp4: folder missing does not exist' \
  --headless --frames 2 --trace t.jsonl --video-out missing/clip.mp4
[ ! -e t.jsonl ] || fail "play began despite the bad video path"

# The one writer's promises: the mp4's index comes first (it fast-starts); an existing video is
# replaced only by a complete one, and keeps its permissions; a run killed half-way leaves it
# as it was; a full device is one line at the end and status 1, the other outputs written.
first() { grep -obUa "$1" "$2" | head -n 1 | cut -d: -f1; }
[ "$(first moov clip.mp4)" -lt "$(first mdat clip.mp4)" ] || fail "clip.mp4 does not start with its index"
echo old > kept.webm
chmod 640 kept.webm
timeout -s KILL 2 "$vexshard" --headless --replay "$data/demos/spin.demo" --video-out kept.webm \
  2> /dev/null || true
[ "$(cat kept.webm)" = old ] || fail "a killed render changed the old video"
timeout 120 "$vexshard" --headless --frames 2 --video-out kept.webm || fail "kept.webm: status $?"
[ "$(probe kept.webm v codec_name)" = vp9 ] || fail "kept.webm was not replaced"
[ "$(stat -c %a kept.webm)" = 640 ] || fail "kept.webm lost its permissions"
ln -s /dev/full full.mp4
set +e
timeout 120 "$vexshard" --headless --frames 20 --video-out full.mp4 --record full.demo 2> err.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "full device: exit status $status"
[ "$(cat err.txt)" = "vexshard: full.mp4: cannot be written (No space left on device)" ] \
  || fail "full device: $(cat err.txt)"
[ -s full.demo ] && [ -c /dev/full ] || fail "full device: the demo was not written"
# A pipe is written in place: a .webm streams through it (an .mp4 cannot, and says so).
mkfifo piped.webm
cat piped.webm > from-pipe.webm &
timeout 120 "$vexshard" --headless --frames 30 --video-out piped.webm || fail "pipe: status $?"
wait
[ -p piped.webm ] && [ "$(probe from-pipe.webm v codec_name)" = vp9 ] || fail "the video through a pipe"

# A frame range writes exactly the files it names; frames after play's end are reported, and
# make the status 1.
mkdir shots
status=0
timeout 120 "$vexshard" --headless --replay "$demo" --screenshot 3-5:shots/f%02d.png \
  --screenshot 79-82:shots/late%d.png 2> err.txt || status=$?
[ "$status" -eq 1 ] || fail "range run: exit status $status"
[ "$(ls shots | paste -sd ' ')" = "f03.png f04.png f05.png late79.png late80.png" ] \
  || fail "range wrote: $(ls shots | paste -sd ' ')"
grep -q 'shots/late81.png to shots/late82.png not written: play ended after frame 80' err.txt \
  || fail "missed range: $(cat err.txt)"
cmp -s shots/f03.png shots/f04.png && fail "frames 3 and 4 look alike"
echo "ok"
