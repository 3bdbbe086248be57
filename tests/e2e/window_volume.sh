#!/usr/bin/env bash
# The volume reaches the audio device: at --volume 50 the speaker's tones peak at half the
# level they have at the default 100 (recorded by SDL's disk audio driver).
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

cat > session.sh <<'INNER'
set -u
vexshard=$1
# shellcheck source=wait.bash
source "$2/wait.bash"
export ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk
# holds_audio FILE: a second and a half of sound recorded, the title's tones among it.
holds_audio() { [ "$(stat -c %s "$1" 2> /dev/null || echo 0)" -ge 144000 ]; }
for volume in 100 50; do
  SDL_DISKAUDIOFILE=$PWD/disk$volume.raw "$vexshard" --volume $volume > /dev/null 2>&1 &
  pid=$!
  wait_for 30 holds_audio disk$volume.raw || echo "no sound at volume $volume" >> session.log
  kill -TERM $pid  # a script's background job keeps SIGINT ignored
  wait $pid || true  # 143: ended by the signal
done
INNER

timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash session.sh "$vexshard" "$e2e" \
  || fail "session failed"
peak() { od -An -v -td2 -w2 "$1" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'; }
full=$(peak disk100.raw)
half=$(peak disk50.raw)
[ "$full" -gt 4000 ] || fail "no tones at volume 100 (peak $full)"
[ $((half * 2 - full)) -le 2 ] && [ $((full - half * 2)) -le 2 ] \
  || fail "peak $half at volume 50, $full at 100"
echo "ok"
