#!/usr/bin/env bash
# Names and values from outside reach the terminal printable in every message: control bytes
# (C1 among them) as \xNN escapes, whatever the message.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
esc=$'\033'
printf '[window]\n"a\\u009bb" = 1\n' > c1.toml

# said STATUS EXPECTED-LINE ARGS...: the run ends with STATUS, its standard error is that line
# and holds no control byte.
said() {
  local want=$1 expected=$2
  shift 2
  local status=0
  timeout 60 "$vexshard" "$@" > /dev/null 2> err.txt || status=$?
  [ "$status" -eq "$want" ] || fail "$*: status $status: $(cat err.txt)"
  [ "$(cat err.txt)" = "vexshard: $expected" ] || fail "$*: '$(cat err.txt)', not '$expected'"
  ! LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]' err.txt \
    || fail "$*: a control byte reached the terminal"
}

said 0 'settings written to \x1b[2J.toml' --write-config "${esc}[2J.toml"
said 1 '\x1b[2J.toml: already exists; move it away or name another file' \
  --write-config "${esc}[2J.toml"
said 2 '\x1b.toml: cannot be read' --headless --config "$esc.toml"
said 1 'no\x1b/x.demo: folder no\x1b does not exist' --headless --record "no$esc/x.demo"
said 1 'r\x1b3.png to r\x1b4.png not written: play ended after frame 1' \
  --headless --frames 1 --screenshot "3-4:r$esc%d.png"
said 0 'c1.toml:2: unknown setting window.a\xc2\x9bb ignored' --headless --frames 1 --config c1.toml
echo "ok"
