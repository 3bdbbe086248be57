#!/usr/bin/env bash
# Headless traces of random demos and of the long spinning demo agree, frame by frame and field
# by field, with an independent model of the game's rules (tests/model/rules_model.py).
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
model=$data/../model

traces=()
for seed in 1 2 3 4; do
  python3 "$model/random_demo.py" "$seed" 3000 > "random$seed.demo"
  timeout 300 "$vexshard" --headless --replay "random$seed.demo" --frames 3000 \
    --trace "random$seed.jsonl" || fail "random demo $seed: exit status $?"
  traces+=("random$seed.jsonl")
done
timeout 300 "$vexshard" --headless --replay "$data/demos/spin.demo" --frames 6500 \
  --trace spin.jsonl || fail "spin demo: exit status $?"
traces+=(spin.jsonl)
python3 "$model/rules_model.py" "${traces[@]}" || fail "a trace disagrees with the model"
echo "ok"
