#!/usr/bin/env bash
# Renders the reference clip (the spin-and-fire demo: clock 52235.70, Space then Left held, its
# first 3,600 frames headless at 960x720) to .mp4 and .webm with a release build, and times
# ffmpeg's own command line encoding the same clip with the same codecs at their fast settings.
# The two sides are taken in turns, ROUNDS times each (default 3); the medians are printed with
# the ratio (goal: at most 0.5), how many times faster than real time ours rendered (goal: 25),
# our peak memory, the file sizes, and the machine's load as each round started.
# Usage: tools/measure-video.sh [build/release/vexshard] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexshard=$(realpath "${1:-$root/build/release/vexshard}")
rounds=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'vexshard-demo 1\nclock 52235.70\n1 39\n2 4b\n' > spin.demo

ours=("$vexshard" --headless --replay spin.demo --frames 3600 --video-out)
# ffmpeg's side reads our .mp4 of the clip and encodes it again.
theirs=(ffmpeg -v error -y -i source.mp4)
declare -A codecs=(
  [mp4]="-c:v libx264 -preset ultrafast -c:a aac"
  [webm]="-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -row-mt 1 -c:a libopus")
# Appends "wall-seconds peak-KiB" of the command to the file named first.
timed() {
  local into=$1
  shift
  /usr/bin/time -f '%e %M' -o time.txt "$@"
  cat time.txt >> "$into"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)," \
  "$(uname -sr), ffmpeg $(ffmpeg -version | sed -n '1s/ffmpeg version \([^ ]*\).*/\1/p')"
"${ours[@]}" source.mp4
loads=""
for _ in $(seq "$rounds"); do
  loads+="$(cut -d' ' -f1 /proc/loadavg) "
  for format in mp4 webm; do
    timed "ours-$format.txt" "${ours[@]}" "ours.$format"
    # shellcheck disable=SC2086 # the codecs' words
    timed "theirs-$format.txt" "${theirs[@]}" ${codecs[$format]} "theirs.$format"
  done
done
echo "load average as each round started: $loads"
printf '%-5s %8s %9s %7s %8s %8s %9s %9s %7s\n' format ours-s ffmpeg-s ratio clip-s faster \
  peak-MiB ours-MB ffmpeg-MB
for format in mp4 webm; do
  wall=$(cut -d' ' -f1 "ours-$format.txt" | median)
  peak=$(cut -d' ' -f2 "ours-$format.txt" | sort -n | tail -n 1)
  cli=$(cut -d' ' -f1 "theirs-$format.txt" | median)
  clip=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "ours.$format")
  awk -v f="$format" -v w="$wall" -v t="$cli" -v c="$clip" -v p="$peak" \
    -v o="$(stat -c %s "ours.$format")" -v s="$(stat -c %s "theirs.$format")" 'BEGIN {
      printf "%-5s %8.2f %9.2f %6.2fx %8.1f %7.1fx %9.0f %9.1f %9.1f  %s\n", f, w, t, w / t, c,
        c / w, p / 1024, o / 1e6, s / 1e6,
        (w / t <= 0.5 && c / w >= 25) ? "met" : "MISSED" }'
done
