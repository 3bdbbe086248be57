#!/usr/bin/env bash
# The same demo replayed twice gives identical traces, screenshots, text dumps and sound; a
# headless run's recorded demo replays to the same run; a headless run without a demo depends
# only on its --clock.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
demo=$data/demos/short.demo

run() {  # run DIR ARGS...: one headless run writing every output into DIR
  local dir=$1
  shift
  mkdir -p "$dir"
  timeout 120 "$vexshard" --headless --trace "$dir/trace.jsonl" --screenshot "40:$dir/f40.png" \
    --screenshot "farewell:$dir/end.png" --text-dump "title:$dir/title.txt" \
    --audio-out "$dir/run.wav" --record "$dir/run.demo" "$@" || fail "run $dir: status $?"
}

same() {  # same A B: every output of the two runs is byte for byte the same
  for f in trace.jsonl f40.png end.png title.txt run.wav run.demo; do
    cmp -s "$1/$f" "$2/$f" || fail "$f differs between $1 and $2"
  done
}

run a --replay "$demo"
run b --replay "$demo"
same a b

# The recorded demo carries the same clock and bytes, and ends with the run's last frame, so it
# replays to the same run.
grep -v '^#' "$demo" | cmp -s - <(grep -v '^end ' a/run.demo) \
  || fail "recorded demo differs: $(cat a/run.demo)"
last=$(tail -n1 a/trace.jsonl | sed 's/^{"frame":\([0-9]*\),.*/\1/')
[ "$(tail -n1 a/run.demo)" = "end $last" ] || fail "demo ends: $(tail -n1 a/run.demo), not at $last"
run c --replay a/run.demo
same a c

# Without a demo: the same clock gives the same run, another clock another one.
run d --clock 3600.5 --frames 90
run e --clock 3600.5 --frames 90
same d e
run f --clock 7200 --frames 90
cmp -s d/trace.jsonl f/trace.jsonl && fail "another clock gave the same run"
grep -q '^clock 3600.5$' d/run.demo || fail "demo clock: $(sed -n 2p d/run.demo)"
[ "$(wc -l < d/trace.jsonl)" -eq 91 ] || fail "--frames 90 gave $(wc -l < d/trace.jsonl) records"

# A clock between two singles: its demo holds the single, and the replay reads the same clock.
run i --clock 43200.29 --frames 90
run j --replay i/run.demo --frames 90
same i j

# --fps 0: time stands still between frames, and the run is still the same every time.
run g --replay "$demo" --fps 0
run h --replay "$demo" --fps 0
same g h
echo "ok"
