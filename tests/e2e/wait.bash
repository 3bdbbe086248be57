# Sourced by the real-window sessions: waiting for a condition instead of a fixed time, so a
# slow or loaded machine only makes a check take longer.

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after SECONDS.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

window_id() { xdotool search --name '^VEXSHARD$' 2> /dev/null | head -n1; }
has_window() { [ -n "$(window_id)" ]; }
ended() { ! kill -0 "$1" 2> /dev/null; }
# file_has FILE PATTERN: a line of FILE matches PATTERN (a file not there yet matches nothing).
file_has() { grep -q -- "$2" "$1" 2> /dev/null; }
# frames_at_least TRACE N: the trace holds N lines. Only a trace written in place (--trace -
# into the file) can be followed: a trace file appears whole when the run ends.
frames_at_least() { [ "$(cat "$1" 2> /dev/null | wc -l)" -ge "$2" ]; }
# end_farewell PID: presses a key until the program, which holds its farewell until a key, ends.
end_farewell() { wait_for 30 farewell_key "$1"; }
farewell_key() { xdotool key Return 2> /dev/null; sleep 0.2; ended "$1"; }
