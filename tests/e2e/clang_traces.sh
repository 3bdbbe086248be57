#!/usr/bin/env bash
# The game built by clang writes, byte for byte, the traces this build writes: the long spinning
# demo of the golden digest, the random demos the rules model checks, and the short demo.
# Usage: clang_traces.sh VEXSHARD CLANG_VEXSHARD
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
clang_vexshard=$(realpath "$2")
model=$data/../model

for seed in 1 2 3 4; do
  python3 "$model/random_demo.py" "$seed" 3000 > "random$seed.demo"
done
cp "$data/demos/spin.demo" "$data/demos/short.demo" .
# demo, frames
runs=("spin.demo 6500" "random1.demo 3000" "random2.demo 3000" "random3.demo 3000"
      "random4.demo 3000" "short.demo 200")
for run in "${runs[@]}"; do
  read -r demo frames <<< "$run"
  for build in gcc clang; do
    program=$vexshard
    [ "$build" = clang ] && program=$clang_vexshard
    timeout 300 "$program" --headless --replay "$demo" --frames "$frames" \
      --trace "$demo.$build.jsonl" || fail "$demo, $build: exit status $?"
  done
  [ "$(wc -l < "$demo.gcc.jsonl")" -gt 1 ] || fail "$demo: no frames in the trace"
  cmp "$demo.gcc.jsonl" "$demo.clang.jsonl" || fail "$demo: the clang build's trace differs"
done
echo "ok"
