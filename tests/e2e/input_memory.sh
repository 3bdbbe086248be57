#!/usr/bin/env bash
# An input too large for the memory the program may have is refused with status 2 and one line,
# never an abort. The optimised build runs it: the sanitizers' allocator ends the program on any
# allocation that fails, where the real one throws.
source "$(dirname "$0")/common.bash"
release=$3/release-for-soak/vexshard
[ -x "$release" ] || fail "no optimised build at $release"

python3 -c "
import sys
sys.stdout.write('vexshard-demo 1\nclock 0\n' + ''.join('%d 4b\n' % i for i in range(1, 6000000)))
" > many.demo

replay() {  # replay DEMO: the status of a short replay with 400 MB of address space, on status
  status=0
  (ulimit -v 400000 && exec "$release" --headless --replay "$1" --frames 1 --record out.demo) \
    > stdout.txt 2> stderr.txt || status=$?
}
replay "$data/demos/short.demo"
[ "$status" -eq 0 ] || fail "a short demo within the limit: status $status: $(cat stderr.txt)"
replay many.demo
[ "$status" -eq 2 ] || fail "a demo too large for memory ended with $status: $(cat stderr.txt)"
[ "$(cat stderr.txt)" = "vexshard: many.demo: too large to read into memory" ] \
  || fail "message: $(cat stderr.txt)"
echo "ok"
