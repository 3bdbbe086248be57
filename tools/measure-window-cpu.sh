#!/usr/bin/env bash
# Measures the window's cost: plays in a real window under Xvfb with Space held and reports the
# whole process's user+system CPU time over a stretch of play (as a share of one core), the
# frames shown per second, the X server's share and the machine's load.
#   tools/measure-window-cpu.sh [--seconds S] [--screen WxH] [--keyboard] [--] [vexshard options]
# e.g. tools/measure-window-cpu.sh --screen 1920x1080 -- --fullscreen
# Space is held by replaying a demo that presses it in the first frame, so every run plays the
# same game; the same demo run headless gives the game's own pace over the same frames (its
# sound waits slow it below 60 at times, by its rules), which the window's rate is set beside.
# --keyboard holds the real key with xdotool instead (a different game each run).
set -euo pipefail

seconds=20
screen=1600x1200
keyboard=0
vexshard=${VEXSHARD:-$(dirname "$0")/../build/release/vexshard}
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --keyboard) keyboard=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ -x "$vexshard" ] || { echo "measure-window-cpu: no $vexshard (build the release preset)" >&2; exit 2; }
vexshard=$(realpath "$vexshard")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'vexshard-demo 1\nclock 100\n1 39\n' > "$work/space.demo"

cat > "$work/session.sh" <<'INNER'
set -euo pipefail
vexshard=$1 seconds=$2 keyboard=$3; shift 3
cd "$(dirname "$0")"
# The audio driver is the environment's (SDL_AUDIODRIVER), as a player's run would have it.
input=(--replay space.demo)
[ "$keyboard" = 1 ] && input=()
"$vexshard" "${input[@]}" --trace trace.jsonl "$@" > out.txt 2> err.txt &
pid=$!
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name '^VEXSHARD$' 2> /dev/null | head -n1) && [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window" >&2; kill "$pid"; exit 1; }
until [ -s trace.jsonl ]; do sleep 0.1; done
if [ "$keyboard" = 1 ]; then
  xdotool windowfocus --sync "$wid" 2> /dev/null || true
  xdotool keydown space
fi
sleep 1  # the start of play settles
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" || { cat err.txt >&2; exit 1; }; }
# The X server's own share, for context: it copies every frame into its screen.
xserver=$(pgrep -f "^Xvfb $DISPLAY " | head -n1)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
frames_before=$(grep -c . trace.jsonl)
cpu_before=$(ticks "$pid") x_before=$(ticks "$xserver") start=$(date +%s.%N)
sleep "$seconds"
cpu_after=$(ticks "$pid") x_after=$(ticks "$xserver") end=$(date +%s.%N)
frames_after=$(grep -c . trace.jsonl)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
playing=$(tail -n1 trace.jsonl | grep -c '"runState":1' || true)
[ "$keyboard" = 1 ] && xdotool keyup space
kill -TERM "$pid" 2> /dev/null || true
wait "$pid" 2> /dev/null || true
echo "$cpu_before $cpu_after $x_before $x_after $start $end $frames_before $frames_after" \
     "$playing $load_before $load_after" > figures.txt
INNER

xvfb-run -a -s "-screen 0 ${screen}x24" bash "$work/session.sh" "$vexshard" "$seconds" "$keyboard" "$@"
read -r c0 c1 x0 x1 t0 t1 f0 f1 playing l0a l0b l0c l1a l1b l1c < "$work/figures.txt"
# The trace's first line is frame 0, so line n is frame n - 1.
first=$((f0 - 1)) last=$((f1 - 1))
pace=""
if [ "$keyboard" = 0 ]; then
  "$vexshard" --headless --replay "$work/space.demo" --trace "$work/headless.jsonl" "$@" \
    > /dev/null 2>&1 || true
  pace=$(awk -v a="$first" -v b="$last" -F'[:,]' '
    $2 == a { ca = $4 } $2 == b { cb = $4 }
    END { if (cb > ca) printf ", the game'"'"'s own pace %.1f", (b - a) / (cb - ca) }' "$work/headless.jsonl")
fi
awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" -v f0="$f0" \
    -v f1="$f1" -v p="$playing" -v hz="$(getconf CLK_TCK)" -v pace="$pace" \
    -v load="$l0a $l0b $l0c -> $l1a $l1b $l1c" 'BEGIN {
  wall = t1 - t0
  printf "cpu %.1f%% of one core (%.2f s user+system in %.2f s), %.1f fps%s, X server %.1f%%, load %s%s\n",
         100 * (c1 - c0) / hz / wall, (c1 - c0) / hz, wall, (f1 - f0) / wall, pace,
         100 * (x1 - x0) / hz / wall, load, p ? "" : " (play had ended: the figures are not of play)" }'
