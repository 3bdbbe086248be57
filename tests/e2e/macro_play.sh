#!/usr/bin/env bash
# vexshard-macro play: exact timelines, exit statuses, and the WAV of every cue measured by sox.
# Called as: bash macro_play.sh <vexshard> <vexshard-macro>
set -uo pipefail
macro="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

expect_output() {  # name, expected text, command...
  local name="$1" expected="$2"
  shift 2
  local actual
  actual=$("$@" 2>"$work/stderr")
  [ "$actual" = "$expected" ] || fail "$name: got
$actual
expected
$expected"
}

expect_exit() {  # name, status, stderr pattern, command...
  local name="$1" status="$2" pattern="$3"
  shift 3
  "$@" >/dev/null 2>"$work/stderr"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit $got, expected $status"
  grep -qF -- "$pattern" "$work/stderr" || fail "$name: stderr lacks '$pattern': $(cat "$work/stderr")"
}

title_timeline=""
for note in 0 1 2 3 4 5 6 7; do
  freq=(262 262 330 330 392 392 262 262)
  start=$(awk -v n=$note 'BEGIN { printf "%.6f", n * 0.25 }')
  rest=$(awk -v n=$note 'BEGIN { printf "%.6f", n * 0.25 + 0.21875 }')
  title_timeline+="$start 0.218750 ${freq[$note]}"$'\n'"$rest 0.031250 0"$'\n'
done
expect_output "title cue timeline" "${title_timeline%$'\n'}" \
  "$macro" play --timeline "MB L8 O2 CC EE GG CC"

expect_output "legato carries over to the fire cue" "0.000000 0.062500 131
0.062500 0.062500 110
0.125000 0.062500 123
0.187500 0.031250 262
0.218750 0.031250 175" \
  "$macro" play --timeline "MB ML L32 O1 C O0 A B" "MB L64 O2 C O1 F"

expect_output "title tones follow each other" "0.000000 0.054945 200
0.054945 0.054945 250
0.109890 0.054945 200" \
  "$macro" play --timeline tone:200:1 tone:250:1 tone:200:1

expect_exit "bad octave" 1 'Illegal function call in playMacro: "MB O7 C" at character 5' \
  "$macro" play --timeline "MB O7 C"
expect_exit "bad letter" 1 'Illegal function call' "$macro" play --timeline "MB X"
grep -qx '     ^' "$work/stderr" || fail "bad letter: no caret under the X: $(cat "$work/stderr")"
expect_exit "bad tone" 1 'Illegal function call in tone' "$macro" play --timeline tone:36:1
expect_exit "no strings" 2 'required' "$macro" play --timeline
expect_exit "malformed tone" 2 'malformed tone item' "$macro" play --timeline tone:abc
expect_exit "unknown option" 2 'unknown option "--loud"' "$macro" play --loud "MB C"
expect_exit "no output" 2 'play: nothing to write' "$macro" play "MB C"
"$macro" play --help > "$work/help" || fail "play --help: exit $?"
grep -q '^  tone:FREQ:TICKS' "$work/help" || fail "play --help: no tone item"
grep -q '^  MN  ML  MS' "$work/help" || fail "play --help: no articulation commands"

# Every cue after the title tones, as one WAV.
cues=(tone:200:1 tone:250:1 tone:200:1 "MB L8 O2 CC EE GG CC" "MB L8 O2G O3C" "MB L64 O2 C O1 F"
      "MB ML L32 O1 C O0 A B" "MB MS L6 O2 D L2 O1 A" "MB L16 O4 C G O5 C" "MB L20 O2 C O1 G C"
      "MB MS L6 O2 DDD L1 O1 B")
wav="$work/cues.wav"
"$macro" play --wav "$wav" "${cues[@]}" || fail "writing the WAV of all cues"
if ! command -v sox >/dev/null; then
  fail "sox is not installed (tools/setup-debian.sh --test installs it)"
elif [ -s "$wav" ]; then
  stat_of() { sox "$1" -n "${@:2}" stat 2>&1; }
  field() { awk -F: -v k="$1" '$1 ~ k { gsub(/ /, "", $2); print $2 }'; }
  whole=$(stat_of "$wav")
  # 3 ticks of tones, then 2 + 0.5 + 0.0625 + 0.1875 + 4/3 + 0.375 + 0.3 + 3 seconds of cues.
  [ "$(echo "$whole" | field '^Samples read')" = 380312 ] || fail "WAV length: $whole"
  awk -v v="$(echo "$whole" | field '^Maximum amplitude')" 'BEGIN { exit !(v > 0.24 && v <= 0.26) }' ||
    fail "peak level is not a quarter of full scale: $whole"
  awk -v v="$(echo "$whole" | field '^Mean    amplitude')" 'BEGIN { exit !(v < 0.002 && v > -0.002) }' ||
    fail "DC offset: $whole"
  soxi -r "$wav" | grep -qx 48000 || fail "sample rate: $(soxi -r "$wav")"
  soxi -c "$wav" | grep -qx 1 || fail "channels: $(soxi -c "$wav")"
  # The title cue's first and third notes (262 and 330 Hz; filtered down to their fundamental so
  # sox's rough frequency reads the pitch) and a silence between two of its notes.
  for check in "0.18 350 262" "0.68 450 330"; do
    read -r at cutoff hz <<<"$check"
    note=$(stat_of "$wav" trim "$at" 0.18 sinc -"$cutoff" sinc -"$cutoff")
    awk -v v="$(echo "$note" | field '^Rough   frequency')" -v hz="$hz" \
      'BEGIN { exit !(v > hz * 0.97 && v < hz * 1.03) }' || fail "note at $at s is not near $hz Hz: $note"
  done
  rest=$(stat_of "$wav" trim 0.3855 0.028)
  [ "$(echo "$rest" | field '^Maximum amplitude')" = 0.000000 ] || fail "silence is not silent: $rest"
fi

[ "$failures" -eq 0 ] && echo "macro_play: all checks passed"
exit $((failures > 0))
