#!/usr/bin/env bash
# Outputs are complete or not there at all: an existing file stays as it was until its
# replacement is whole, a bad folder or a write-protected file stops the run before the title,
# a write error (a full device, a closed pipe, the file-size limit) is reported with status 1
# while the other outputs are still written, a killed run's temporary files are cleaned by the
# next, and a capture that never came makes the status 1.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
demo=$data/demos/short.demo

run() {  # run EXPECTED-STATUS ARGS...: the status and what was said, on stderr.txt
  local expected=$1
  shift
  local status=0
  timeout 120 "$vexshard" --headless "$@" > stdout.txt 2> stderr.txt || status=$?
  [ "$status" -eq "$expected" ] || fail "$* ended with $status, not $expected: $(cat stderr.txt)"
}

# A bad folder: one line and status 1, nothing written, before the title.
for bad in nowhere/out.txt stdout.txt/out.txt; do
  run 1 --replay "$demo" --screenshot title:title.png --text-dump "farewell:$bad"
  [ "$(wc -l < stderr.txt)" -eq 1 ] || fail "$bad: $(cat stderr.txt)"
  grep -qF "$bad" stderr.txt || fail "$bad: $(cat stderr.txt)"
  [ ! -e title.png ] || fail "$bad: the title was reached"
done
# A range's folders are checked as its pattern names them, each before the title.
mkdir e1 e2
run 1 --replay "$demo" --screenshot title:title.png --screenshot '1-3:e%d/shot.png'
[ "$(cat stderr.txt)" = "vexshard: e3/shot.png: folder e3 does not exist" ] \
  || fail "a range's missing folder: $(cat stderr.txt)"
[ ! -e title.png ] && [ ! -e e1/shot.png ] || fail "a range's missing folder: the title was reached"
# The same in the window, before it opens (here there is no display to open it on).
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$vexshard" \
  --record nowhere/run.demo 2> stderr.txt || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l < stderr.txt)" -eq 1 ] || fail "window: $(cat stderr.txt)"
grep -qF "nowhere/run.demo: folder nowhere does not exist" stderr.txt || fail "window: $(cat stderr.txt)"
mkdir folder
run 1 --replay "$demo" --trace folder
grep -qF "folder: is a folder" stderr.txt || fail "a folder as output: $(cat stderr.txt)"

# Complete outputs replace old files; the temporary files are gone; permissions are kept.
echo old > run.demo
chmod 640 run.demo
run 0 --replay "$demo" --record run.demo --trace run.jsonl --audio-out run.wav
cmp -s run.demo "$demo" || diff <(grep -v '^#' "$demo") <(grep -v '^end ' run.demo) > /dev/null \
  || fail "the recorded demo differs from the replayed one: $(cat run.demo)"
[ "$(stat -c %a run.demo)" = 640 ] || fail "run.demo lost its permissions"
[ -z "$(find . -maxdepth 1 -name '*.tmp')" ] || fail "temporary files left: $(ls -A)"
[ "$(soxi -s run.wav)" -gt 300000 ] || fail "the streamed WAV's header: $(soxi run.wav)"

# A run killed half-way leaves the old trace as it was.
echo old > kept.jsonl
timeout -s KILL 1 "$vexshard" --headless --replay "$data/demos/spin.demo" --frames 2000000 \
  --trace kept.jsonl 2> /dev/null || true
[ "$(cat kept.jsonl)" = old ] || fail "a killed run changed the old trace"

# A write error at the end: said, status 1, and the other outputs still written.
run 1 --replay "$demo" --trace /dev/full --record full.demo --audio-out full.wav \
  --screenshot 70:full.png
grep -qF "/dev/full: cannot be written (No space left on device)" stderr.txt \
  || fail "the full device: $(cat stderr.txt)"
[ -s full.demo ] && [ -s full.png ] && [ "$(soxi -s full.wav)" -gt 300000 ] \
  || fail "the other outputs were not written: $(ls -l)"
run 1 --replay "$demo" --audio-out /dev/full
grep -qF "/dev/full: cannot be written" stderr.txt || fail "the WAV on a full device"

# Devices and pipes are written in place: /dev/null, and the trace on standard output.
run 0 --replay "$demo" --trace /dev/null --audio-out /dev/null --record /dev/null
[ -c /dev/null ] || fail "/dev/null was replaced"
run 0 --replay "$demo" --trace -
[ "$(wc -l < stdout.txt)" -eq 81 ] || fail "the trace on standard output: $(wc -l < stdout.txt)"
cmp -s stdout.txt run.jsonl || fail "the trace on standard output differs from the file"
"$vexshard" --headless --replay "$demo" --trace - --audio-out >(cat > piped.wav) > /dev/null
sleep 1
[ "$(head -c 4 piped.wav)" = RIFF ] || fail "the WAV through a pipe"

# A reader that goes away, a file-size limit: the trace that fails is said, status 1, and the
# other outputs are still written, none left as a temporary file.
closed_pipe() {
  "$vexshard" --headless "$@" --trace - | head -c1 > /dev/null
  return "${PIPESTATUS[0]}"
}
size_limit() { (ulimit -f 200 && exec "$vexshard" --headless "$@" --trace limited.jsonl); }
for case in "closed_pipe:-: cannot be written (Broken pipe)" \
            "size_limit:limited.jsonl: cannot be written (File too large)"; do
  how=${case%%:*} said=${case#*:}
  rm -f other.demo other.png
  status=0
  $how --replay "$data/demos/spin.demo" --frames 2000 --record other.demo \
    --screenshot 1000:other.png 2> stderr.txt || status=$?
  [ "$status" -eq 1 ] || fail "$how: status $status: $(cat stderr.txt)"
  [ "$(cat stderr.txt)" = "vexshard: $said" ] || fail "$how: $(cat stderr.txt)"
  grep -qx 'end 2000' other.demo && [ -s other.png ] || fail "$how: the other outputs: $(ls -l)"
  [ -z "$(find . -maxdepth 1 -name '.other.*.tmp')" ] || fail "$how: temporary files left: $(ls -A)"
done

# A write-protected file is refused before the title, as a shell's redirect refuses it, though
# its folder would let it be replaced. Root may write any file: run as another user there, and
# as root the file is replaced, as by a redirect.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}
mkdir -m 777 protected
chmod 755 "$work"
echo old > protected/ro.demo
chmod 444 protected/ro.demo
status=0
as_user "$vexshard" --headless --replay "$demo" --screenshot title:protected/title.png \
  --record protected/ro.demo 2> stderr.txt || status=$?
[ "$status" -eq 1 ] && [ "$(cat stderr.txt)" = \
  "vexshard: protected/ro.demo: cannot be written (Permission denied)" ] \
  || fail "a write-protected file: status $status: $(cat stderr.txt)"
[ "$(cat protected/ro.demo)" = old ] && [ ! -e protected/title.png ] \
  || fail "a write-protected file: $(ls -l protected)"
if [ "$(id -u)" -eq 0 ]; then
  run 0 --replay "$demo" --record protected/ro.demo
  grep -qx 'end 80' protected/ro.demo || fail "root could not replace a write-protected file"
fi

# The temporary files of a killed run are removed by the next run that writes their output,
# once their process is gone; others' stay.
gone=$(sh -c 'echo $$')
left=(".left.demo.$gone-0.tmp:gone" ".left.demo.$gone-17.tmp:gone" ".left.demo.$$-0.tmp:kept"
      ".other.demo.$gone-0.tmp:kept" ".left.demo.x-0.tmp:kept" "left.demo.$gone-0.tmp:kept")
for name in "${left[@]}"; do : > "${name%:*}"; done
run 0 --replay "$demo" --record left.demo
for name in "${left[@]}"; do
  file=${name%:*}
  if [ "${name#*:}" = gone ]; then
    [ ! -e "$file" ] || fail "$file was left"
  else
    [ -e "$file" ] || fail "$file was removed"
  fi
done
rm -f ./.*.tmp ./*.tmp

# A capture that never came: said, and status 1; the outputs that came are written.
run 1 --replay "$demo" --screenshot 500:late.png --record late.demo
grep -qF "late.png not written: play ended after frame 80, before frame 500" stderr.txt \
  || fail "the missed capture: $(cat stderr.txt)"
[ -s late.demo ] || fail "the demo of a run with a missed capture"
echo "ok"
