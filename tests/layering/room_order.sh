#!/usr/bin/env bash
# The rooms as the build makes them, lowest first, one a line: library, folder, what it links.
# Each room links only rooms made before it, and the rooms of one top-level folder come one after
# another, so the folders under src/ read in the rooms' order.
set -euo pipefail
status=0
declare -A made closed
folder_before=""
rooms=0
while read -r room folder links; do
  [ -n "$room" ] || continue
  for link in $links; do
    case "$link" in
      vex_*) [ -n "${made[$link]:-}" ] || { echo "$room links $link, a room above it"; status=1; } ;;
    esac
  done
  made[$room]=1
  top=${folder%%/*}
  if [ "$top" != "$folder_before" ]; then
    if [ -n "${closed[$top]:-}" ]; then
      echo "$room: src/$top/ has rooms lower down, with other rooms between"
      status=1
    fi
    [ -z "$folder_before" ] || closed[$folder_before]=1
    folder_before=$top
  fi
  rooms=$((rooms + 1))
done < "$1"
[ "$rooms" -gt 0 ] || { echo "no rooms in $1"; exit 1; }
[ $status -ne 0 ] || echo "$rooms rooms in order"
exit $status
