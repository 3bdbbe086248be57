#!/usr/bin/env bash
# A long run through levels, hits, lost ships and extra lives gives, frame by frame and field by
# field, the trace it gave when its digest was recorded (tools/update-golden.sh).
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

frames=$(cat "$data/demos/spin.frames")
timeout 300 "$vexshard" --headless --replay "$data/demos/spin.demo" --frames "$frames" \
  --trace trace.jsonl || fail "exit status $?"
last=$(tail -n1 trace.jsonl)
for field in "\"frame\":$frames," '"level":18,' '"score":22300,' '"lives":2,'; do
  grep -q -- "$field" <<< "$last" || fail "frame $frames lacks $field: ${last:0:300}"
done
digest=$(sha256sum < trace.jsonl | cut -d' ' -f1)
[ "$digest" = "$(cat "$data/demos/spin.trace.sha256")" ] \
  || fail "the trace differs from the recorded one (digest $digest)"
echo "ok"
