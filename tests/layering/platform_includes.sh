#!/usr/bin/env bash
# SDL is seen only by src/sdl/, emscripten only by src/web/ and FFmpeg only by src/video/ffmpeg/
# (the module loaded for a video): the include roots cannot stop a system header, so this looks
# at every #include line under src/.
set -euo pipefail
src=$1
status=0
check() {  # LIBRARY-PATTERN ALLOWED-FOLDER
  while IFS= read -r hit; do
    case "$hit" in "$src/$2/"*) ;; *) echo "${hit#"$src/"}: only src/$2/ may include this"; status=1 ;; esac
  done < <(grep -rEn --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($1)" "$src" || true)
}
check 'SDL' sdl
check 'emscripten' web
check 'lib(avcodec|avformat|avutil|swresample|swscale)/' video/ffmpeg
exit $status
