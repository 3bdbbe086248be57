#!/usr/bin/env bash
# vexshard-macro draw end to end: pictures, text dumps, error and usage exits.
# Called as: bash macro_draw.sh <vexshard> <vexshard-macro>
set -u
macro="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The RRGGBB colour of pixel (x, y) of a PNG.
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-Fa-f]\{6\}' | tr a-f A-F
}

expect_pixel() {  # file x y colour what
  local got
  got="$(pixel "$1" "$2" "$3")"
  [[ "$got" == "#$4" ]] || fail "$5: pixel ($2,$3) is $got, not #$4"
}

expect_exit() {  # code what command...
  local want="$1" what="$2"
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [[ $got -eq $want ]] || fail "$what: exit $got, not $want"
}

# The ship at the centre heading up, filled.
ship="$work/ship.png"
expect_exit 0 "ship" "$macro" draw --png "$ship" 'B M 160, 100TA 270' \
  'S8 C3 BM+3,0 M-0,-2 M-6,+2 M+6,+2 M+0,-2 BM-2,+0 P3,3'
[[ "$(identify -format '%wx%h' "$ship")" == "320x200" ]] || fail "ship: not 320x200"
expect_pixel "$ship" 160 95 00AAAA "ship nose"
expect_pixel "$ship" 160 94 000000 "above the nose"
expect_pixel "$ship" 160 100 00AAAA "ship filled"
expect_pixel "$ship" 155 105 00AAAA "ship corner"

# A shot is its single pixel.
shot="$work/shot.png"
expect_exit 0 "shot" "$macro" draw --png "$shot" 'B M 100, 50' 'S2 C6 NU1 ND1 NL1 NR1'
expect_pixel "$shot" 100 50 AA5500 "shot"
expect_pixel "$shot" 101 50 000000 "beside the shot"
[[ "$(convert "$shot" -format '%k' info:)" == "2" ]] || fail "shot: more than one pixel set"

# A quarter turn with the aspect factor reaches row 42, not 41.
turn="$work/turn.png"
expect_exit 0 "turn" "$macro" draw --png "$turn" 'B M 100, 50 TA 90 R 10'
expect_pixel "$turn" 100 42 FFFFFF "turned line end"
expect_pixel "$turn" 100 41 000000 "past the turned line"

# The pen carries from one string to the next; lines clip at the edge.
carry="$work/carry.png"
expect_exit 0 "carry" "$macro" draw --png "$carry" 'C12 BM300,10' 'M330,10'
expect_pixel "$carry" 319 10 FF5555 "line to the edge"
expect_pixel "$carry" 0 10 000000 "no wrap"

# Mode 2 is 640x200, colour 1 white.
wide="$work/wide.png"
expect_exit 0 "mode 2" "$macro" draw --mode 2 --png "$wide" 'BM630,5 M639,5'
[[ "$(identify -format '%wx%h' "$wide")" == "640x200" ]] || fail "mode 2: not 640x200"
expect_pixel "$wide" 639 5 FFFFFF "mode 2 line"

# The text dump: 25 lines of 40 columns in mode 7, 80 in mode 2.
expect_exit 0 "text dump" "$macro" draw --text-dump "$work/cells.txt" 'BM1,1'
[[ "$(wc -l <"$work/cells.txt")" -eq 25 ]] || fail "text dump: not 25 lines"
[[ "$(head -n 1 "$work/cells.txt" | wc -c)" -eq 41 ]] || fail "text dump: not 40 columns"
expect_exit 0 "text dump mode 2" "$macro" draw --mode 2 --text-dump "$work/wide.txt" 'BM1,1'
[[ "$(head -n 1 "$work/wide.txt" | wc -c)" -eq 81 ]] || fail "text dump: not 80 columns"

# An illegal function call: the message and the string on stderr, exit 1.
expect_exit 1 "illegal call" "$macro" draw --png "$work/bad.png" 'BM1,1' 'S 0'
grep -q 'Illegal function call' "$work/err" || fail "illegal call: no message"
grep -q 'S 0' "$work/err" || fail "illegal call: the string is not named"
expect_exit 1 "unknown command" "$macro" draw 'X'

# Usage errors exit 2; help exits 0.
expect_exit 2 "no subcommand" "$macro"
expect_exit 2 "no strings" "$macro" draw
expect_exit 2 "bad mode" "$macro" draw --mode 0 'BM1,1'
expect_exit 2 "unknown option" "$macro" draw --frobnicate 'BM1,1'
expect_exit 0 "help" "$macro" --help
grep -q 'draw' "$work/out" || fail "help: no draw subcommand listed"

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all vexshard-macro draw checks passed"
