#!/usr/bin/env bash
# Regenerates the golden trace digest of the spinning demo under tests/data/demos, over the frames
# its test replays (spin.frames). Run it only when a change of the game's behaviour is intended,
# and say so in the commit.
set -euo pipefail
cd "$(dirname "$0")/.."
vexshard=${1:-build/release/vexshard}
demo=tests/data/demos/spin.demo
digest=${demo%.demo}.trace.sha256
"$vexshard" --headless --replay "$demo" --frames "$(cat "${demo%.demo}.frames")" \
  --trace /dev/stdout | sha256sum | cut -d' ' -f1 > "$digest"
echo "$digest: $(cat "$digest")"
