#!/usr/bin/env python3
"""Key latency in the window, through XTEST, against the program's --timing record.

Usage: key_latency.py VEXSHARD [OPTION...] (in a scratch folder, on the X server named by
DISPLAY); the options are the program's own, such as --scale 4.

Plays the program in its window and presses and releases Left 30 times, each press measured
from its send to the "shown" time of the first frame that read it. A key is released only once
a frame has read its press, and pressed again only once a frame has read the release, so no
frame misses one. A player's key comes at any moment of a frame; so that 30 presses stand for
that without the luck of the draw, they are sent at moments spread evenly over the frame, one
every thirtieth of it after a frame's read, in a shuffled order. The intervals between presents
are taken over six seconds of play from the second second on, leaving out any into a frame that
played a sound: only there can the game itself wait (for room in its sound queue). A game that
ends before all that is measured is followed by another.

Prints the figures; exits 1 when they miss the goals (latency median <= 12 ms and 95th
percentile <= 20 ms; median interval 16.67 +- 0.7 ms, at most 2% of the intervals over 25 ms),
2 when the measuring itself failed."""
import json
import math
import os
import random
import subprocess
import sys
import time

from Xlib import XK, X, display as xdisplay
from Xlib.ext import xtest

PRESSES = 30
STEADY_INTERVALS = 360
SETTLE_FRAMES = 60
MOST_RUNS = 6
LEFT_PRESS, LEFT_RELEASE = 75, 203
LATEST_READ_SECONDS = 5.0
PERIOD = 1 / 60
GOALS = {"median": 12.0, "p95": 20.0, "interval": 1000 * PERIOD, "interval_slack": 0.7,
         "long_interval": 25.0, "long_share": 0.02}
HELPERS = os.path.dirname(os.path.abspath(__file__))


def broken(message):
    """The measuring itself failed: no figure to retry for."""
    print(f"key_latency: {message}", file=sys.stderr)
    sys.exit(2)


class Lines:
    """A JSON Lines file as it grows, its records read as they are written."""

    def __init__(self, path):
        self.path = path
        self.file = None
        self.pending = ""
        self.records = []

    def poll(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return self.records
            self.file = open(self.path, encoding="utf-8")
        self.pending += self.file.read()
        *lines, self.pending = self.pending.split("\n")
        self.records += [json.loads(line) for line in lines if line]
        return self.records


class ProgramRun:
    """One program in its window: the timing record on standard output and the trace through a
    pipe, both followed as they are written."""

    def __init__(self, command, number):
        self.number = number
        pipe = f"trace{number}.pipe"
        os.mkfifo(pipe)
        with open(f"trace{number}.jsonl", "w") as trace:
            self.copier = subprocess.Popen(["cat", pipe], stdout=trace)
        with open(f"timing{number}.jsonl", "w") as out, open(f"err{number}.txt", "w") as err:
            self.program = subprocess.Popen(command + ["--timing", "-", "--trace", pipe],
                                            stdout=out, stderr=err)
        self.timing = Lines(f"timing{number}.jsonl")
        self.trace = Lines(f"trace{number}.jsonl")
        self.window = None

    def playing(self):
        records = self.trace.poll()
        over = records and records[-1].get("runState", 1) <= 0
        return self.program.poll() is None and not over

    def open_window(self):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and self.program.poll() is None:
            found = subprocess.run(["xdotool", "search", "--name", "^VEXSHARD$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
                subprocess.run(["xdotool", "windowfocus", "--sync", self.window],
                               capture_output=True)
                return True
            time.sleep(0.1)
        return False

    def await_frames(self, count):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and self.playing():
            if len(self.timing.poll()) >= count:
                return True
            time.sleep(0.01)
        return False

    def await_read(self, code, since):
        """The first frame to read code at or after since; None when play ends first."""
        deadline = time.monotonic() + LATEST_READ_SECONDS
        seen = 0
        while time.monotonic() < deadline and self.playing():
            frames = self.timing.poll()
            for frame in frames[seen:]:
                if frame["scanCode"] == code and frame["read"] >= since:
                    return frame
            seen = len(frames)
            time.sleep(0.002)
        return None

    def close(self):
        if self.window is not None and self.program.poll() is None:
            subprocess.run([sys.executable, os.path.join(HELPERS, "close_window.py"), self.window])
        try:
            self.program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.program.kill()
            self.program.wait()
        try:
            self.copier.wait(timeout=10)
        except subprocess.TimeoutExpired:  # the program never opened the pipe
            self.copier.kill()
            self.copier.wait()
        return self.program.returncode


def next_moment(phase, last_read):
    """The first moment phase seconds after a frame's read that is still to come (frames read
    one period apart)."""
    moment = last_read + phase
    soonest = time.time() + 0.002
    return moment + max(0, math.ceil((soonest - moment) / PERIOD)) * PERIOD


def press(run, x, keycode, phases):
    """Presses and releases the key once for each phase while play lasts; the sends."""
    sends = []
    last_read = run.timing.poll()[-1]["read"]
    for phase in phases:
        sent = next_moment(phase, last_read)
        time.sleep(max(0.0, sent - time.time()))
        sent = time.time()
        xtest.fake_input(x, X.KeyPress, keycode)
        x.sync()
        pressed = run.await_read(LEFT_PRESS, sent)
        released_at = time.time()
        xtest.fake_input(x, X.KeyRelease, keycode)
        x.sync()
        released = run.await_read(LEFT_RELEASE, released_at)
        if pressed is None or released is None:
            break  # play ended
        sends.append(sent)
        last_read = released["read"]
    return sends


def steady_intervals(frames, trace):
    """Milliseconds between the presents of successive frames after play settled, leaving out
    frames that played a sound."""
    sounding = {record["frame"] for record in trace if record["cues"]}
    shown = [f for f in frames[SETTLE_FRAMES:] if f["shown"] is not None]
    return [(b["shown"] - a["shown"]) * 1000 for a, b in zip(shown, shown[1:])
            if b["frame"] == a["frame"] + 1 and b["frame"] not in sounding]


def latencies(sends, frames):
    """Milliseconds from each send to the shown time of the first frame that read its press."""
    result = []
    for sent in sends:
        reader = next((f for f in frames if f["scanCode"] == LEFT_PRESS and f["read"] >= sent), None)
        if reader is None or reader["shown"] is None:
            broken(f"the press sent at {sent:.6f} was never shown")
        result.append((reader["shown"] - sent) * 1000)
    return result


def check_record(frames):
    """The window's record: every frame from 1 in order, each shown after its read and before
    the next frame's."""
    if [f["frame"] for f in frames] != list(range(1, len(frames) + 1)):
        broken("the timing record skips or repeats frames")
    times = [t for f in frames for t in (f["read"], f["shown"])]
    if None in times or any(b < a for a, b in zip(times, times[1:])):
        broken("a frame of the timing record is unshown or out of order")


def play_run(run, x, keycode, phases, intervals_needed):
    """Presses for the phases given, then play until the intervals are there, while play
    lasts; the sends."""
    if not run.open_window() or not run.await_frames(SETTLE_FRAMES):
        return []
    sends = press(run, x, keycode, phases)
    deadline = time.monotonic() + 30
    while (run.playing() and time.monotonic() < deadline
           and len(run.timing.poll()) < SETTLE_FRAMES + 1 + intervals_needed):
        time.sleep(0.05)
    return sends


def measure_run(run, x, keycode, phases, intervals_needed):
    """One game's latencies and intervals."""
    try:
        sends = play_run(run, x, keycode, phases, intervals_needed)
    finally:
        status = run.close()
    if status != 0:
        with open(f"err{run.number}.txt", encoding="utf-8") as err:
            broken(f"exit status {status}: {err.read()}")
    frames = Lines(f"timing{run.number}.jsonl").poll()
    check_record(frames)
    return latencies(sends, frames), steady_intervals(frames, Lines(f"trace{run.number}.jsonl").poll())


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def percentile(values, share):
    """Nearest rank: the smallest value with at least share of them at or below it."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


def report(waits, gaps, runs):
    long_share = sum(gap > GOALS["long_interval"] for gap in gaps) / len(gaps)
    found = {"median": median(waits), "p95": percentile(waits, 0.95), "interval": median(gaps)}
    print(f"latency over {len(waits)} presses ({runs} game{'s' if runs > 1 else ''}): "
          f"min {min(waits):.1f} ms, median {found['median']:.1f} ms, "
          f"95th percentile {found['p95']:.1f} ms, max {max(waits):.1f} ms")
    print(f"presents over {len(gaps)} intervals: median {found['interval']:.2f} ms, "
          f"{100 * long_share:.1f}% over {GOALS['long_interval']:.0f} ms, max {max(gaps):.1f} ms")
    return (found["median"] <= GOALS["median"] and found["p95"] <= GOALS["p95"]
            and abs(found["interval"] - GOALS["interval"]) <= GOALS["interval_slack"]
            and long_share <= GOALS["long_share"])


def main(argv):
    if len(argv) < 2:
        broken(__doc__)
    x = xdisplay.Display()
    keycode = x.keysym_to_keycode(XK.string_to_keysym("Left"))
    phases = [(i + 0.5) / PRESSES * PERIOD for i in range(PRESSES)]
    random.Random(21).shuffle(phases)
    waits, gaps = [], []
    runs = 0
    while (len(waits) < PRESSES or len(gaps) < STEADY_INTERVALS) and runs < MOST_RUNS:
        runs += 1
        run_waits, run_gaps = measure_run(ProgramRun(argv[1:], runs), x, keycode,
                                          phases[len(waits):], STEADY_INTERVALS - len(gaps))
        waits += run_waits
        gaps += run_gaps
    if len(waits) < PRESSES or len(gaps) < STEADY_INTERVALS:
        broken(f"{len(waits)} presses and {len(gaps)} intervals measured in {runs} games")
    return 0 if report(waits, gaps, runs) else 1


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as error:  # anything unforeseen measured nothing either
        broken(repr(error))
