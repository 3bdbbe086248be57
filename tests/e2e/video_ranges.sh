#!/usr/bin/env bash
# A video encoded as ranges at once is one stream, as long as the one a single worker encodes
# and with the same pictures, and decodes without an error; the progress line's total; a size
# that cannot be encoded within the memory allowed is refused before play.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"

demo="$data/demos/short.demo"
probe() { ffprobe -v error -select_streams "$2" -show_entries "stream=$3" -of default=nw=1:nk=1 "$1"; }
pictures() {
  ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames \
    -of default=nw=1:nk=1 "$1"
}
length() { ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$1"; }
# The lowest PSNR of any one picture of the first file against the second.
lowest_psnr() {
  ffmpeg -v error -i "$1" -i "$2" -lavfi "psnr=stats_file=psnr.txt" -f null -
  awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^psnr_avg:/) { v = substr($i, 10);
         if (v == "inf") v = 1000; if (low == "" || v + 0 < low) low = v + 0 } }
       END { print low }' psnr.txt
}

for format in mp4 webm; do
  for threads in 1 3; do
    timeout 300 "$vexshard" --headless --replay "$demo" --video-threads "$threads" \
      --video-out "t$threads.$format" 2> err.txt || fail "$format, $threads workers: status $? ($(cat err.txt))"
    errors=$(ffmpeg -v error -i "t$threads.$format" -f null - 2>&1)
    [ -z "$errors" ] || fail "t$threads.$format does not decode cleanly: $errors"
    [ "$(probe "t$threads.$format" v codec_name | wc -l)" -eq 1 ] \
      || fail "t$threads.$format has $(probe "t$threads.$format" v codec_name | wc -l) video streams"
  done
  # The short demo takes several ranges of 120 pictures.
  count=$(pictures "t1.$format")
  [ "$count" -gt 360 ] || fail "$format: only $count pictures, too few for several ranges"
  [ "$(pictures "t3.$format")" -eq "$count" ] || fail "$format: $(pictures "t3.$format") pictures, not $count"
  [ "$(length "t3.$format")" = "$(length "t1.$format")" ] \
    || fail "$format: lasts $(length "t3.$format") s, not $(length "t1.$format") s"
  low=$(lowest_psnr "t3.$format" "t1.$format")
  awk -v p="$low" 'BEGIN { exit !(p > 45) }' || fail "$format: a picture differs (PSNR $low dB)"
done

# On a terminal the progress line counts to the demo's "end" line, not to its last key's frame.
printf 'vexshard-demo 1\nclock 43200.25\n2 39\n3 b9\nend 150\n' > end.demo
script -qec "timeout 120 '$vexshard' --headless --replay end.demo --video-out end.mp4" /dev/null \
  > terminal.txt || fail "progress run: status $?"
grep -q 'video: frame [0-9]* of 150,' terminal.txt || fail "progress line: $(tr '\r' '\n' < terminal.txt)"

# Too large to encode within 1 GiB: one line, status 2, nothing written.
refused 2 '^vexshard: --video-size: 7680x4320: a .webm this size needs about [0-9]* MiB to encode, more than the 1024 MiB a render may use$' \
  --headless --frames 2 --video-out big.webm --video-size 7680x4320
[ ! -e big.webm ] || fail "oversized video: a file was written"
echo "ok"
