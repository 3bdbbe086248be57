#!/usr/bin/env bash
# FFmpeg is the video module's alone: the program does not link it and a run without
# --video-out never maps it; a video run loads the module from beside the program and writes a
# playable file; a program whose module is missing or broken says so in one line before the
# title, whatever the current folder and the environment hold.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
module=$(dirname "$vexshard")/vexshard-video.so
[ -f "$module" ] || fail "no video module beside $vexshard"

ffmpeg_libraries='lib(avcodec|avformat|avutil|swresample|x264|vpx)'
if readelf -d "$vexshard" | grep -E "NEEDED.*$ffmpeg_libraries"; then
  fail "vexshard itself needs FFmpeg"
fi
readelf -d "$module" | grep -q 'NEEDED.*libavcodec' || fail "the module does not need libavcodec"

# What the dynamic loader maps, run by run.
LD_DEBUG=files "$vexshard" --headless --frames 10 --trace t.jsonl --audio-out a.wav \
  > /dev/null 2> plain.txt || fail "headless run: $(tail -n 3 plain.txt)"
grep -q 'file=libpng' plain.txt || fail "LD_DEBUG shows nothing: $(head -n 3 plain.txt)"
! grep -E "file=[^ ]*($ffmpeg_libraries|vexshard-video)" plain.txt \
  || fail "a run without --video-out mapped FFmpeg"
LD_DEBUG=files "$vexshard" --headless --frames 30 --video-out clip.mp4 > /dev/null 2> video.txt \
  || fail "video run: $(grep -v 'file=\|^ *[0-9]*:' video.txt)"
grep -qF "file=$(realpath "$module")" video.txt || grep -qF "file=$module" video.txt \
  || fail "the video run did not load $module"
grep -q 'file=libavcodec' video.txt || fail "the video run did not map libavcodec"
[ "$(ffprobe -v error -select_streams v -show_entries stream=codec_name,width,height \
      -of csv=p=0 clip.mp4)" = h264,960,720 ] || fail "clip.mp4: $(ffprobe clip.mp4 2>&1 | tail -n 3)"
[ -z "$(ffmpeg -v error -i clip.mp4 -f null - 2>&1)" ] || fail "clip.mp4 does not decode cleanly"

# A copy of the program without its module; the module in the current folder and on
# LD_LIBRARY_PATH is never taken.
mkdir bin here
cp "$vexshard" bin/vexshard
cp "$module" here/
cd here
refused() {  # refused SAYS ARGS...: one line saying SAYS, status 1, nothing written
  local says=$1 status=0
  shift
  LD_LIBRARY_PATH=$PWD timeout 60 "$work/bin/vexshard" "$@" --video-out clip.mp4 \
    --screenshot title:title.png > out.txt 2> err.txt || status=$?
  [ "$status" -eq 1 ] || fail "$*: status $status ($(cat err.txt))"
  [ "$(wc -l < err.txt)" -eq 1 ] && grep -qF "$says" err.txt || fail "$*: $(cat err.txt)"
  [ ! -e title.png ] && [ ! -e clip.mp4 ] && [ ! -s out.txt ] || fail "$*: play began"
  [ -z "$(find . -name '.*.tmp')" ] || fail "$*: temporary files left"
}
missing="vexshard: --video-out: video output is not available: no video module at $work/bin/vexshard-video.so or "
refused "$missing" --headless --frames 10
(unset DISPLAY WAYLAND_DISPLAY; refused "$missing")  # the window's run: before it opens
echo "not a module" > "$work/bin/vexshard-video.so"
refused "video output is not available: $work/bin/vexshard-video.so: " --headless
"$work/bin/vexshard" --headless --frames 10 > /dev/null || fail "without --video-out the module is not needed"
echo "ok"
