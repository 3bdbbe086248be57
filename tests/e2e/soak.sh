#!/usr/bin/env bash
# A long headless run of random key activity (tests/model/soak_demo.py, a ship that lives on)
# with every output streaming: no crash, no sanitizer report, and resident memory flat, the
# peak of the whole run against that of its first tenth. With a frame count (the release build,
# a million frames) the trace is written too and the run must need under 16 MiB: its peak less
# the program's resident size before any play (its shared libraries, FFmpeg's among them, are
# mapped whether a run makes a video or not).
# Usage: soak.sh VEXSHARD VEXSHARD-MACRO BUILD-DIR [FRAMES]
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
frames=${4:-100000}
tenth=$((frames / 10))

# Seed 2's rocks leave the ship's first climb clear; after it, nothing reaches the ship.
python3 "$data/../model/soak_demo.py" 2 "$frames" > soak.demo

peak() {  # peak FRAMES ARGS...: the run's peak resident memory in KiB; fails on a bad end
  local count=$1
  shift
  python3 - "$vexshard" --headless --replay soak.demo --frames "$count" \
    --audio-out /dev/null --screenshot "$count:last.png" --text-dump "farewell:end.txt" "$@" <<'PY'
import resource, subprocess, sys
status = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=open('stderr.txt', 'w')).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if status == 0 else 'status %d' % status)
PY
}

trace=()
[ -n "${4:-}" ] && trace=(--trace /dev/null)
short=$(peak "$tenth" "${trace[@]}")
[[ $short =~ ^[0-9]+$ ]] || fail "$tenth frames: $short: $(cat stderr.txt)"
long=$(peak "$frames" "${trace[@]}")
[[ $long =~ ^[0-9]+$ ]] || fail "$frames frames: $long: $(cat stderr.txt)"
[ -s last.png ] || fail "no screenshot of frame $frames"
grep -q "level 1 with a score of 0" end.txt || fail "the farewell: $(head -3 end.txt)"
echo "peak resident memory: $short KiB after $tenth frames, $long KiB after $frames"

if [ -n "${4:-}" ]; then
  [ "$long" -le $((short + 1024)) ] || fail "memory grew from $short to $long KiB"
  start=$(python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$vexshard" --version)
  echo "the program before play: $start KiB; the run needs $((long - start)) KiB"
  [ $((long - start)) -lt $((16 * 1024)) ] || fail "the run needs $((long - start)) KiB"
else
  # The sanitizers hold freed memory back for a while, up to a bound of their own.
  [ "$long" -le $((short + 32 * 1024)) ] || fail "memory grew from $short to $long KiB"
fi
echo "ok"
