#!/usr/bin/env bash
# Renders the first 3,600 frames of the spin demo to .mp4 and .webm with a release build and
# prints, for each, the render's wall-clock and CPU time, the clip's length, how many times
# faster than real time it rendered, its size, and the machine's load as it started.
# Usage: tools/measure-video.sh [build/release/vexshard]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexshard=$(realpath "${1:-$root/build/release/vexshard}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-5s %8s %8s %8s %8s %10s %6s\n' format wall-s cpu-s clip-s faster size-MB load
for format in mp4 webm; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$vexshard" --headless \
    --replay "$root/tests/data/demos/spin.demo" --frames 3600 --video-out "$work/spin.$format"
  read -r wall user system < "$work/time"
  clip=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/spin.$format")
  size=$(stat -c %s "$work/spin.$format")
  awk -v f="$format" -v w="$wall" -v u="$user" -v s="$system" -v c="$clip" -v b="$size" \
    -v l="$load" 'BEGIN { printf "%-5s %8.1f %8.1f %8.1f %7.1fx %10.1f %6s\n",
                          f, w, u + s, c, c / w, b / 1e6, l }'
done
