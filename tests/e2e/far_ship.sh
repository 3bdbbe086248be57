#!/usr/bin/env bash
# Thrust held from the first frame carries the ship ever farther outside the field, beyond
# where a 16-bit drawing position reaches (from frame 131,869): it is drawn where it is, off the
# page, and the run goes on without a fault (the test build stops on any overflow).
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

printf 'vexshard-demo 1\nclock 1\n1 48\n' > thrust.demo
timeout 300 "$vexshard" --headless --replay thrust.demo --frames 132000 --screenshot 132000:far.png \
  2> stderr.txt || fail "exit status $? ($(cat stderr.txt))"
cyan() { convert "$1" -fill black +opaque "srgb(0,170,170)" -format "%[fx:mean>0]" info:; }
[ "$(cyan far.png)" = 0 ] || fail "frame 132000 shows ship pixels"
[ "$(convert far.png -format '%[fx:maxima>0]' info:)" = 1 ] || fail "frame 132000 lacks the status line"
