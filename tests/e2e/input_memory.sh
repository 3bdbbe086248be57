#!/usr/bin/env bash
# What an input takes in memory: a demo of line ends alone reserves nothing for them, and an
# input too large for the memory the program may have is refused with status 2 and one line,
# never an abort. The optimised build runs them: the sanitizers' allocator ends the program on
# any allocation that fails, where the real one throws.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
release=$3/release-for-soak/vexshard
[ -x "$release" ] || fail "no optimised build at $release"

python3 -c "
import sys
sys.stdout.write('vexshard-demo 1\nclock 0\n' + '\n' * (60 << 20))
" > line-ends.demo
python3 -c "
import sys
sys.stdout.write('vexshard-demo 1\nclock 0\n' + ''.join('%d 4b\n' % i for i in range(1, 6000000)))
" > many.demo

# DEMO:STATUS:MESSAGE, each replayed for a frame with 400 MB of address space.
for case in "$data/demos/short.demo:0:" "line-ends.demo:0:" \
            "many.demo:2:vexshard: many.demo: too large to read into memory"; do
  IFS=: read -r demo want said <<< "$case"
  status=0
  (ulimit -v 400000 && exec "$release" --headless --replay "$demo" --frames 1 --record out.demo) \
    > stdout.txt 2> stderr.txt || status=$?
  [ "$status" -eq "$want" ] || fail "$demo ended with $status: $(cat stderr.txt)"
  [ "$(cat stderr.txt)" = "$said" ] || fail "$demo: $(cat stderr.txt)"
done
echo "ok"
