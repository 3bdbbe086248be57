#!/usr/bin/env bash
# Prints the peak resident memory (/usr/bin/time's %M) of headless runs of a release build,
# each the largest of three: a short run, 200,000 frames of a demo that holds thrust, the same
# with the trace and the WAV, the whole spin demo with both, and the short demo as a video.
# Usage: tools/measure-memory.sh [build/release/vexshard]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexshard=$(realpath "${1:-$root/build/release/vexshard}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'vexshard-demo 1\nclock 1\n1 48\n' > "$work/thrust.demo"
demos=$root/tests/data/demos

peak() {  # the largest of three runs' peaks, in KiB
  for _ in 1 2 3; do
    /usr/bin/time -f %M -o "$work/peak" "$vexshard" --headless "$@" > /dev/null
    cat "$work/peak"
  done | sort -n | tail -n 1
}
measure() {
  local name=$1 kib
  shift
  kib=$(peak "$@")
  awk -v n="$name" -v k="$kib" 'BEGIN { printf "%-44s %8d KiB %6.1f MiB\n", n, k, k / 1024 }'
}
echo "load $(cut -d' ' -f1 /proc/loadavg); $(ldd "$vexshard" | wc -l) shared objects linked"
measure "--frames 10" --frames 10
measure "thrust, 200,000 frames" --replay "$work/thrust.demo" --frames 200000
measure "thrust, 200,000 frames, --trace --audio-out" --replay "$work/thrust.demo" \
  --frames 200000 --trace "$work/t.jsonl" --audio-out "$work/a.wav"
measure "spin demo, --trace --audio-out" --replay "$demos/spin.demo" --trace "$work/t.jsonl" \
  --audio-out "$work/a.wav"
measure "short demo, --video-out .mp4" --replay "$demos/short.demo" --video-out "$work/v.mp4"
measure "short demo, --video-out .webm" --replay "$demos/short.demo" --video-out "$work/v.webm"
