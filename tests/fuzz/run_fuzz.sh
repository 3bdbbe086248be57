#!/usr/bin/env bash
# Runs one libFuzzer target: "corpus" runs each seed once; "search" mutates the seeds for a
# while (new finds go to a scratch folder, so the seeds stay as they are). A crash, sanitizer
# report, hang (-timeout) or memory beyond -rss_limit_mb fails the test, with the input shown.
set -euo pipefail
mode=$1 target=$2 seeds=$3 dict=$4 seconds=${5:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# FUZZ_MAX_LEN: a target whose faults need long inputs (deep nesting) reads more.
limits=(-rss_limit_mb=768 -timeout=10 -max_len="${FUZZ_MAX_LEN:-4096}" -artifact_prefix="$work/")
status=0
case $mode in
  corpus) "$target" -runs=0 "${limits[@]}" "$seeds" || status=$? ;;
  search)
    mkdir "$work/found"
    "$target" -max_total_time="$seconds" -dict="$dict" -print_final_stats=1 "${limits[@]}" \
      "$work/found" "$seeds" || status=$?
    ;;
  *) echo "usage: $0 corpus|search TARGET SEEDS DICT [SECONDS]" >&2; exit 2 ;;
esac
if [ "$status" -ne 0 ]; then
  for input in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -e "$input" ] || continue
    echo "finding $(basename "$input"), as hex:" >&2
    od -An -tx1 "$input" | head -n 20 >&2
  done
fi
exit "$status"
