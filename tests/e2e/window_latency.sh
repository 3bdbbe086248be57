#!/usr/bin/env bash
# A key is on the screen within a frame: 30 presses of Left sent through XTEST to the window
# under Xvfb, each measured from its send to the "shown" time of the first frame that read it
# (--timing), median at most 12 ms and 95th percentile at most 20 ms; the presents meanwhile
# 16.67 +- 0.7 ms apart (median), at most 2% of the intervals over 25 ms
# (tests/e2e/helpers/key_latency.py). The figures are printed. A busy machine can stall any one
# round, so a round that misses the goals is run once more before the test fails.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

# The interpreter that has python3-xlib (a python3 of its own on PATH may lack it).
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import Xlib' 2> /dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || fail "no python3 with Xlib (python3-xlib: tools/setup-debian.sh --test)"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy

round() {  # round N: 0 when the goals are met, 1 when missed; fails when nothing was measured
  mkdir "round$1"
  local status=0
  (cd "round$1" && timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" \
     "$python" "$e2e/helpers/key_latency.py" "$vexshard") || status=$?
  [ "$status" -le 1 ] || fail "round $1 measured nothing (status $status)"
  return "$status"
}

round 1 && { echo "ok"; exit 0; }
echo "round 1 missed the goals; once more"
round 2 || fail "both rounds missed the goals"
echo "ok"
