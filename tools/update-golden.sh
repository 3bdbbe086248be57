#!/usr/bin/env bash
# Regenerates the golden trace digests of the demos under tests/data/demos. Run it only when a
# change of the game's behaviour is intended, and say so in the commit.
set -euo pipefail
cd "$(dirname "$0")/.."
vexshard=${1:-build/release/vexshard}
for demo in tests/data/demos/spin.demo; do
  "$vexshard" --headless --replay "$demo" --frames 6500 --trace /dev/stdout \
    | sha256sum | cut -d' ' -f1 > "${demo%.demo}.trace.sha256"
  echo "${demo%.demo}.trace.sha256: $(cat "${demo%.demo}.trace.sha256")"
done
