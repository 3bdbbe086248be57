#!/usr/bin/env bash
# Measures the window's cost: plays in a real window under Xvfb with Space held and reports the
# whole process's user+system CPU time over a stretch of play (as a share of one core), the
# frames shown per second against the game's own pace over the same frames, the X server's
# share and the machine's load.
#   tools/measure-window-cpu.sh [--seconds S] [--screen WxH] [--keyboard] [--] [vexshard options]
# e.g. tools/measure-window-cpu.sh --screen 1920x1080 -- --fullscreen
# Space is held by replaying a demo that presses it in the first frame, so every run plays the
# same game; --keyboard holds the real key with xdotool instead (a different game each run).
# The trace comes on standard output as the run goes. A full sound queue makes the game wait,
# by its rules, so frames per second alone say little of the window: the run's demo is played
# again headless, where virtual time passes only as the game's rules have it, and the window's
# rate is given as a share of that pace over the same frames (100%: the window kept up).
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
# The pace is taken at the window's frame rate.
fps=60
previous=""
for option in "$@"; do
  [ "$previous" = --fps ] && fps=$option
  case $option in --fps=*) fps=${option#--fps=} ;; esac
  previous=$option
done

cat > "$work/session.sh" <<'INNER'
set -euo pipefail
vexshard=$1 seconds=$2 keyboard=$3; shift 3
cd "$(dirname "$0")"
# The audio driver is the environment's (SDL_AUDIODRIVER), as a player's run would have it.
input=(--replay space.demo)
[ "$keyboard" = 1 ] && input=()
"$vexshard" "${input[@]}" --trace - --record played.demo "$@" > trace.jsonl 2> err.txt &
pid=$!
gone() { echo "$1: $(cat err.txt)" >&2; kill "$pid" 2> /dev/null || true; exit 1; }
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --name '^VEXSHARD$' 2> /dev/null | head -n1) && [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || gone "no window"
# The trace's first line, frame 0, comes as play begins.
for _ in $(seq 1 300); do [ -s trace.jsonl ] && break; sleep 0.1; done
[ -s trace.jsonl ] || gone "play never began"
if [ "$keyboard" = 1 ]; then
  xdotool windowfocus --sync "$wid" 2> /dev/null || true
  xdotool keydown space
fi
sleep 1  # the start of play settles
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2> /dev/null || echo 0; }
# The trace's complete lines; line n is frame n - 1.
frame() { echo $(($(wc -l < trace.jsonl) - 1)); }
# The X server's own share, for context: it copies every frame into its screen.
xserver=$(pgrep -f "^Xvfb $DISPLAY " | head -n1 || true)
[ -n "$xserver" ] || xserver=0
load_before=$(cut -d' ' -f1 /proc/loadavg)
frame_before=$(frame) cpu_before=$(ticks "$pid") x_before=$(ticks "$xserver") start=$(date +%s.%N)
sleep "$seconds"
frame_after=$(frame) cpu_after=$(ticks "$pid") x_after=$(ticks "$xserver") end=$(date +%s.%N)
load_after=$(cut -d' ' -f1 /proc/loadavg)
playing=$(tail -n1 trace.jsonl | grep -c '"runState":1' || true)
[ "$keyboard" = 1 ] && xdotool keyup space
kill -0 "$pid" 2> /dev/null || gone "vexshard ended during the measurement"
kill -TERM "$pid"
wait "$pid" || true
[ -s played.demo ] || gone "no demo was written"
echo "$cpu_before $cpu_after $x_before $x_after $start $end $frame_before $frame_after" \
     "$playing $load_before $load_after" > figures.txt
INNER

xvfb-run -a -s "-screen 0 ${screen}x24" bash "$work/session.sh" "$vexshard" "$seconds" "$keyboard" "$@"
read -r c0 c1 x0 x1 t0 t1 f0 f1 playing l0 l1 < "$work/figures.txt"
[ -n "$l1" ] || { echo "measure-window-cpu: the session's figures are incomplete" >&2; exit 1; }

# The game's own pace over the same frames: frames per second of virtual time, between the
# first and the last frame there that begins a clock tick (the readings step by 1/18.2 s).
"$vexshard" --headless --replay "$work/played.demo" --fps "$fps" --trace "$work/headless.jsonl" \
  > /dev/null
pace=$(awk -v a="$f0" -v b="$f1" -F'[:,]' '
  { reading = $4 + 0; if (NR > 1 && reading < last) midnights += 86400 }
  NR > 1 && $2 > a && $2 <= b && reading != last {
    if (first == "") { first = $2; cfirst = reading + midnights }
    final = $2; cfinal = reading + midnights }
  { last = reading }
  END { if (cfinal > cfirst) printf "%.2f", (final - first) / (cfinal - cfirst) }' \
  "$work/headless.jsonl")
[ -n "$pace" ] || { echo "measure-window-cpu: no pace: frames $f0 to $f1" >&2; exit 1; }

awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" -v f0="$f0" \
    -v f1="$f1" -v p="$playing" -v hz="$(getconf CLK_TCK)" -v pace="$pace" \
    -v load="$l0 -> $l1" 'BEGIN {
  wall = t1 - t0
  fps = (f1 - f0) / wall
  printf "cpu %.1f%% of one core (%.2f s user+system in %.2f s), %.1f fps against the game'"'"'s own %.1f (%.1f%%), X server %.1f%%, load %s%s\n",
         100 * (c1 - c0) / hz / wall, (c1 - c0) / hz, wall, fps, pace, 100 * fps / pace,
         100 * (x1 - x0) / hz / wall, load, p ? "" : " (play had ended: the figures are not of play)" }'
