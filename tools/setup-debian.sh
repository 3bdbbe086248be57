#!/usr/bin/env bash
# Installs the Debian 12 packages VEXSHARD builds, plays and tests with (sudo when not root).
# --web adds what the browser build and its tests need; --test adds every test's needs,
# the browser's included.
set -euo pipefail
build_packages=(g++ cmake make pkg-config libsdl2-dev libx11-dev libasound2-dev libpng-dev
                libcli11-dev rapidjson-dev libdragonbox-dev libtomlplusplus-dev libbenchmark-dev
                scdoc librsvg2-bin dpkg-dev file libavcodec-dev libavformat-dev libavutil-dev libswresample-dev)
test_packages=(libgtest-dev libgmock-dev nlohmann-json3-dev xvfb xauth xdotool imagemagick sox python3
               desktop-file-utils appstream man-db ffmpeg clang libclang-rt-14-dev lintian x11-utils
               strace python3-xlib shellcheck)
web_packages=(emscripten rapidjson-dev libdragonbox-dev libcli11-dev chromium nodejs npm python3)
packages=("${build_packages[@]}")
for option in "$@"; do
  case "$option" in
    --test) packages+=("${test_packages[@]}" "${web_packages[@]}") ;;
    --web) packages+=("${web_packages[@]}") ;;
    *) echo "usage: tools/setup-debian.sh [--test] [--web]" >&2; exit 2 ;;
  esac
done

# A package counts as present when installed, or when its command is there from elsewhere (a
# node from another source brings its own npm, and Debian's npm would not install beside it).
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && continue
  [ "$p" = npm ] && command -v npm > /dev/null && continue
  missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
