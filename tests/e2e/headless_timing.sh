#!/usr/bin/env bash
# --timing headless: one line per frame of play, frames 1 to the last in order, each with the
# code the trace says it read and the real time (seconds since the Unix epoch, to the
# microsecond) it read it and finished its picture, every time within the run and none going
# back. The record streams to standard output with "-", beside a trace on the same run.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
demo=$data/demos/spin.demo

start=$(date +%s.%N)
timeout 120 "$vexshard" --headless --replay "$demo" --frames 600 --timing timing.jsonl \
  --trace trace.jsonl || fail "the run ended with $?"
end=$(date +%s.%N)
timeout 120 "$vexshard" --headless --replay "$demo" --frames 600 --timing - > streamed.jsonl \
  || fail "the streamed run ended with $?"

check() {  # check TIMING: the record against the trace and the run's start and end
  python3 - "$1" trace.jsonl "$start" "$end" <<'PY'
import json, re, sys
timing_path, trace_path, start, end = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
text = open(timing_path).read().splitlines()
trace = [json.loads(line) for line in open(trace_path)]
codes = {r["frame"]: r["scanCode"] for r in trace if "scanCode" in r}
line = re.compile(r'\{"frame":\d+,"scanCode":\d+,"read":\d+\.\d{6},"shown":\d+\.\d{6}\}')
problems = [f"line {n}: {t}" for n, t in enumerate(text, 1) if not line.fullmatch(t)]
records = [json.loads(t) for t in text]
if [r["frame"] for r in records] != list(range(1, len(codes) + 1)):
    problems.append(f"frames {[r['frame'] for r in records][:5]}... of {len(records)}, "
                    f"not 1 to {len(codes)}")
problems += [f"frame {r['frame']} read {r['scanCode']}, the trace {codes.get(r['frame'])}"
             for r in records if codes.get(r["frame"]) != r["scanCode"]]
times = [t for r in records for t in (r["read"], r["shown"])]
problems += [f"a time goes back after {a:.6f}: {b:.6f}" for a, b in zip(times, times[1:]) if b < a]
if times and (times[0] < start - 0.001 or times[-1] > end + 0.001):
    problems.append(f"times {times[0]:.6f} to {times[-1]:.6f} lie outside the run, {start} to {end}")
if problems:
    sys.exit("\n".join(problems[:10]))
PY
}
check timing.jsonl || fail "timing.jsonl"
end=$(date +%s.%N)
check streamed.jsonl || fail "the streamed record"
[ "$(wc -l < timing.jsonl)" -eq 600 ] || fail "$(wc -l < timing.jsonl) lines, not 600"
echo "ok"
