#!/usr/bin/env bash
# Without a display the program says so in one line that points to --headless, and ends with 1.
source "$(dirname "$0")/common.bash"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 30 "$vexshard" --trace out.jsonl 2> stderr.txt || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: status $status: $(cat stderr.txt)" >&2; exit 1; }
[ "$(wc -l < stderr.txt)" -eq 1 ] || { echo "FAIL: stderr: $(cat stderr.txt)" >&2; exit 1; }
grep -q -- '--headless' stderr.txt || { echo "FAIL: $(cat stderr.txt)" >&2; exit 1; }
[ ! -e out.jsonl ] || { echo "FAIL: wrote a trace" >&2; exit 1; }
echo "ok"
