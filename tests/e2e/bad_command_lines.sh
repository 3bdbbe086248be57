#!/usr/bin/env bash
# Bad options, values and demos end with status 2 and one line on standard error, and write
# nothing; --help and --version end with 0.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

printf 'vexshard-demo 1\nclock 0\n1 4b\n1 cb\n' > repeated.demo
printf 'vexshard-demo 9\n' > version.demo
printf 'vexshard-demo 1\nclock 0\n1 \033[31mred\n' > escape.demo
printf 'vexshard-demo 1\nclock 0\n1 \xff\xfe\n' > binary.demo
printf '\xef\xbb\xbfvexshard-demo 1\nclock 0\n' > bom.demo
mkdir folder.demo
mkfifo fifo.demo
truncate -s 65M large.demo

bad() {  # bad EXPECTED-TEXT ARGS...
  local expected=$1
  shift
  local status=0
  timeout 30 "$vexshard" --headless "$@" --trace out.jsonl --audio-out out.wav \
    --screenshot 1:out.png --record out.demo > stdout.txt 2> stderr.txt || status=$?
  [ "$status" -eq 2 ] || fail "$* ended with $status"
  [ "$(wc -l < stderr.txt)" -eq 1 ] || fail "$*: stderr: $(cat stderr.txt)"
  grep -qF -- "$expected" stderr.txt || fail "$*: '$(cat stderr.txt)' lacks '$expected'"
  [ ! -s stdout.txt ] || fail "$*: wrote to stdout"
  ! ls out.* > /dev/null 2>&1 || fail "$*: wrote $(ls out.*)"
}

bad "--nonsense" --nonsense
bad "--fps" --fps fast
bad "--fps" --fps -1
bad "--frames" --frames -5
bad "--scale" --scale 0
bad "--filter" --filter soft
bad "--clock: expected seconds from 0 to below 86400" --clock 86400
bad "--fps: expected a whole number from 0 to 1000, not \"abc\"" --fps abc
bad "--frames: expected a whole number from 0 to 2147483647, not \"999999999999999999999...\"" \
  --frames 99999999999999999999999999999999999999
bad "--screenshot" --screenshot 'never:x.png'
bad "--text-dump" --text-dump 'x.txt'
bad "missing.demo: cannot be read" --replay missing.demo
bad "repeated.demo:4: frame 1 does not follow frame 1" --replay repeated.demo
bad "version.demo:1:" --replay version.demo
bad "--volume" --volume 101
bad "--start-frame needs --replay in the window" --replay "$data/demos/short.demo" --start-frame 5
bad "--pause needs --replay in the window" --pause
bad "missing.toml: cannot be read" --config missing.toml
bad "large.demo: larger than 64 MiB, too large for a demo" --replay large.demo
bad "folder.demo: is a folder, not a demo" --replay folder.demo
bad "bom.demo:1: starts with a UTF-8 byte-order mark" --replay bom.demo
# Only regular files are read: a FIFO would block, a device never end.
for input in fifo.demo /dev/zero /dev/null; do
  bad "$input: is not a regular file; a demo is read only from one" --replay "$input"
  bad "$input: is not a regular file; a settings file is read only from one" --config "$input"
done
bad "folder.demo: is a folder, not a settings file" --config folder.demo
# A demo's bytes are quoted escaped, so the message stays one line and sends no escape codes.
bad 'escape.demo:3: "\x1b[31mred" is not a hex byte' --replay escape.demo
bad 'binary.demo:3: "\xff\xfe" is not a hex byte' --replay binary.demo
! grep -q $'\033' stderr.txt || fail "an escape byte reached the terminal"
# Options that would be ignored, outputs that are probably missing values or one file twice.
bad "--clock cannot be used with --replay" --clock 5 --replay "$data/demos/short.demo"
bad "--fullscreen needs a window, not --headless" --fullscreen
bad "--video-size needs --video-out" --video-size 640x480
bad "--write-config cannot be used with --headless" --write-config out.toml
bad '--text-dump: "--mute" looks like an option' --text-dump farewell:--mute
bad 'would overwrite the demo being replayed' --replay repeated.demo --text-dump 9:repeated.demo
bad '--screenshot and --screenshot both write "out.png"' --screenshot 2:out.png
cp "$data/demos/short.demo" f3.demo
bad '--screenshot "f3.demo" would overwrite the demo being replayed' --replay f3.demo \
  --screenshot '1-5:f%d.demo'
cmp -s f3.demo "$data/demos/short.demo" || fail "the replayed demo was changed"

timeout 30 "$vexshard" --help > help.txt || fail "--help ended with $?"
for option in --record --replay --headless --clock --frames --fps --trace --timing --screenshot \
              --text-dump --audio-out --mute --scale --fullscreen --filter --version; do
  grep -qF -- "$option" help.txt || fail "--help does not mention $option"
done
for flag in --version -V; do
  [ "$(timeout 30 "$vexshard" "$flag")" = "vexshard $VEX_VERSION" ] || fail "$flag"
done
echo "ok"
