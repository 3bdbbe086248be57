#!/usr/bin/env bash
# Without a display the program says so in one line that points to --headless, and ends with
# 1: with no display named at all, and with a DISPLAY naming a server that is not there (no
# fallback to a driver that shows nothing).
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

# The leaks reported at exit after a failed X connection are D-Bus's own, not the game's.
export ASAN_OPTIONS=detect_leaks=0
for display in "" ":987"; do
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${display:+DISPLAY=$display} \
    SDL_AUDIODRIVER=dummy timeout 30 "$vexshard" --trace out.jsonl 2> stderr.txt || status=$?
  case="DISPLAY=${display:-(unset)}"
  [ "$status" -eq 1 ] || fail "$case: status $status: $(cat stderr.txt)"
  [ "$(wc -l < stderr.txt)" -eq 1 ] || fail "$case: stderr: $(cat stderr.txt)"
  grep -q -- '--headless' stderr.txt || fail "$case: $(cat stderr.txt)"
  [ ! -e out.jsonl ] || fail "$case: wrote a trace"
done
echo "ok"
