#!/usr/bin/env bash
# Installs the Debian 12 packages VEXSHARD builds, plays and tests with (sudo when not root).
set -euo pipefail
build_packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libcli11-dev rapidjson-dev
                libtomlplusplus-dev libbenchmark-dev scdoc librsvg2-bin dpkg-dev file
                libavcodec-dev libavformat-dev libavutil-dev libswresample-dev)
test_packages=(libgtest-dev libgmock-dev nlohmann-json3-dev xvfb xauth xdotool imagemagick sox python3
               desktop-file-utils appstream man-db ffmpeg clang libclang-rt-14-dev)
packages=("${build_packages[@]}")
[ "${1:-}" = "--test" ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
