#!/usr/bin/env bash
# Serves the browser build's site (build/web/site, made by `cmake --workflow --preset web`) on
# 127.0.0.1 only.
set -euo pipefail
usage() { echo "usage: tools/serve-web.sh [--port N] [SITE_DIR]" >&2; exit 2; }
port=8000
site="$(cd "$(dirname "$0")/.." && pwd)/build/web/site"
while [ $# -gt 0 ]; do
  case "$1" in
    --port) [ $# -ge 2 ] || usage; port="$2"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    -h|--help) usage ;;
    -*) usage ;;
    *) site="$1"; shift ;;
  esac
done
if ! { [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ]; }; then
  echo "serve-web: bad port: $port" >&2; exit 2
fi
[ -f "$site/index.html" ] || {
  echo "serve-web: no site in $site: run cmake --workflow --preset web first" >&2; exit 1; }
echo "VEXSHARD: http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
