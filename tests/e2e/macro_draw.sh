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

# Enlarged: a whole factor copies pixels; the 4:3 stretch makes 320x200 into 4N x 3N.
big="$work/big.png"
expect_exit 0 "scale 3" "$macro" draw --png "$big" --scale 3 'B M 100, 50' 'S2 C6 NU1 ND1 NL1 NR1'
[[ "$(identify -format '%wx%h' "$big")" == "960x600" ]] || fail "scale 3: not 960x600"
expect_pixel "$big" 300 150 AA5500 "scale 3: the shot's first pixel"
expect_pixel "$big" 302 152 AA5500 "scale 3: the shot's last pixel"
expect_pixel "$big" 303 150 000000 "scale 3: beside the shot"
tall="$work/tall.png"
expect_exit 0 "4:3" "$macro" draw --png "$tall" --scale 4 --aspect-correct 'BM0,0 C15 M319,0'
[[ "$(identify -format '%wx%h' "$tall")" == "1280x960" ]] || fail "4:3: not 1280x960"
expect_pixel "$tall" 640 0 FFFFFF "4:3: the top line"
expect_pixel "$tall" 640 5 000000 "4:3: below the top line"
expect_exit 0 "4:3 mode 2" "$macro" draw --mode 2 --png "$tall" --aspect-correct 'BM1,1'
[[ "$(identify -format '%wx%h' "$tall")" == "640x480" ]] || fail "4:3 mode 2: not 640x480"

# An illegal function call: the message, the string and where it stopped on stderr, exit 1.
expect_exit 1 "illegal call" "$macro" draw --png "$work/bad.png" 'BM1,1' 'S 0'
grep -qF 'Illegal function call in drawMacro: "S 0" at character 3' "$work/err" ||
  fail "illegal call: $(cat "$work/err")"
grep -qx '    ^' "$work/err" || fail "illegal call: no caret under the 0: $(cat "$work/err")"
expect_exit 1 "unknown command" "$macro" draw --png "$work/bad.png" 'X'

# Usage errors exit 2; help exits 0.
expect_exit 2 "no subcommand" "$macro"
expect_exit 2 "no strings" "$macro" draw --png "$work/x.png"
expect_exit 2 "bad mode" "$macro" draw --mode 0 --png "$work/x.png" 'BM1,1'
grep -qF -- '--mode: expected 7 or 2, not "0"' "$work/err" || fail "bad mode: $(cat "$work/err")"
expect_exit 2 "bad scale" "$macro" draw --png "$work/x.png" --scale 17 'BM1,1'
grep -qF -- '--scale: expected a whole number from 1 to 16' "$work/err" || fail "bad scale"
expect_exit 2 "unknown option" "$macro" draw --frobnicate 'BM1,1'
expect_exit 2 "no output" "$macro" draw 'BM1,1'
grep -qF 'draw: nothing to write' "$work/err" || fail "no output: $(cat "$work/err")"
expect_exit 2 "scale without png" "$macro" draw --text-dump "$work/x.txt" --scale 2 'BM1,1'
[[ ! -e "$work/x.png" && ! -e "$work/x.txt" ]] || fail "a usage error wrote a file"
expect_exit 0 "help" "$macro" --help
grep -q 'draw' "$work/out" || fail "help: no draw subcommand listed"
grep -q '^  P paint,border' "$work/out" || fail "help: no graphics commands"
grep -q '^  tone:FREQ:TICKS' "$work/out" || fail "help: no music commands"
! grep -qE 'TEXT|REQUIRED|\{7,2\}' "$work/out" || fail "help: the parser's tags"
expect_exit 0 "draw help" "$macro" draw --help
grep -q '^  TA n' "$work/out" || fail "draw help: no graphics commands"
for flag in --version -V; do
  expect_exit 0 "$flag" "$macro" "$flag"
  [[ "$(cat "$work/out")" == "vexshard-macro $VEX_VERSION" ]] || fail "$flag: $(cat "$work/out")"
done

if [[ $failures -ne 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all vexshard-macro draw checks passed"
