#!/usr/bin/env bash
# Builds the browser site (the web preset, into build/web) and runs the browser tests against
# it, with the given native vexshard for the traces to compare with.
# Usage: run_browser_tests.sh SOURCE_DIR NATIVE_VEXSHARD
set -euo pipefail
source_dir=$1
native=$2
cd "$source_dir"
cmake --preset web > /dev/null
cmake --build --preset web -j 4
# puppeteer-core as the lockfile pins it, installed under the build folder so the sources stay
# clean; it downloads no browser (Debian's Chromium is used).
modules=$source_dir/build/web/browser-tests
mkdir -p "$modules"
cp tests/web/package.json tests/web/package-lock.json "$modules/"
(cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
NODE_PATH=$modules/node_modules \
  node tests/web/browser.test.mjs "$source_dir/build/web/site" "$native" "$source_dir/tests/data"
