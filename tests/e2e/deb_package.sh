#!/usr/bin/env bash
# The Debian packages as the package workflow makes them: built twice, from two copies of the
# sources in folders of different names (and without .git, as from a tarball), they are the
# same bytes. Both pass lintian; the game's programs are in /usr/games with their copyright and
# changelog, and only the video package needs FFmpeg; every library a program or the module
# names comes from a package they depend on. dpkg -i installs them into a scratch root (whose
# dpkg database holds exactly those packages, as this machine has them); there the game runs
# and writes a video, then dpkg -r removes them.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
source_dir=$(cd "$e2e/../.." && pwd)

# The copies leave out the tests, which a package build does not read and which other tests
# write beside (Python's caches) while this one runs.
build_packages() {  # FOLDER: a copy of the sources, packaged by the package workflow
  mkdir -p "$1"
  tar -C "$source_dir" --exclude=./build --exclude=./.git --exclude=./tests -cf - . |
    tar -C "$1" -xf - || fail "copying the sources to $1"
  (cd "$1" && env -u SOURCE_DATE_EPOCH "$CMAKE" --workflow --preset package > package.log 2>&1) ||
    fail "the package workflow in $1: $(tail -n 20 "$1/package.log")"
}
build_packages "$work/first"
build_packages "$work/a-second-folder/of-another-depth"
game=$work/first/build/package/vexshard_${VEX_VERSION}_amd64.deb
video=$work/first/build/package/vexshard-video_${VEX_VERSION}_amd64.deb
for deb in "$game" "$video"; do
  [ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/first/build/package")"
  again=$work/a-second-folder/of-another-depth/build/package/$(basename "$deb")
  if ! cmp -s "$deb" "$again"; then
    command -v diffoscope > /dev/null && diffoscope "$deb" "$again" | head -n 40 >&2
    fail "two builds of $(basename "$deb") differ"
  fi
done

lintian --fail-on error,warning "$game" "$video" > lintian.log 2>&1 || fail "lintian: $(cat lintian.log)"

dpkg-deb -c "$game" > contents.txt
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for path in usr/games/vexshard usr/games/vexshard-macro usr/share/applications/vexshard.desktop \
            usr/share/man/man6/vexshard.6.gz usr/share/icons/hicolor/scalable/apps/vexshard.svg \
            usr/share/doc/vexshard/copyright usr/share/doc/vexshard/changelog.gz \
            usr/share/doc/vexshard/docs/play-screen.png; do
  grep -q "\./$path\$" contents.txt || fail "the game's package lacks $path"
done
! grep -q -e 'vexshard-bench' -e 'usr/bin/' -e 'vexshard-video.so' contents.txt ||
  fail "the game's package holds the bench, a program outside /usr/games or the video module"
# Listed to a file first: grep -q leaving a pipe early would end dpkg-deb's tar by SIGPIPE.
dpkg-deb -c "$video" > video-contents.txt
grep -q "\./usr/lib/$multiarch/vexshard/vexshard-video.so\$" video-contents.txt ||
  fail "the video package lacks the module"
dpkg-deb --fsys-tarfile "$game" | tar -xO ./usr/share/doc/vexshard/copyright > copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' copyright &&
  grep -qx 'License: Expat' copyright || fail "the copyright file: $(cat copyright)"
dpkg-deb --fsys-tarfile "$game" | tar -xO ./usr/share/doc/vexshard/changelog.gz | gunzip > changelog
dpkg-parsechangelog -l changelog -S Version > version.txt 2> parse.err ||
  fail "dpkg-parsechangelog: $(cat parse.err)"
[ "$(cat version.txt)" = "$VEX_VERSION" ] || fail "the changelog's version is $(cat version.txt)"

ffmpeg='libavcodec|libavformat|libavutil|libswresample'
! dpkg-deb -f "$game" Depends | grep -qE "$ffmpeg" ||
  fail "the game's package needs FFmpeg: $(dpkg-deb -f "$game" Depends)"
dpkg-deb -f "$game" Recommends | grep -q "vexshard-video (= $VEX_VERSION)" ||
  fail "the game's package does not recommend the video package"
dpkg-deb -f "$video" Depends | grep -qE "$ffmpeg" || fail "the video package names no FFmpeg"

# Every library a program or the video module names comes from a package its .deb depends on.
owner_of() {  # the package holding a library, under any of the names a merged /usr gives it
  local real
  real=$(realpath "$1")
  for path in "$1" "$real" "${1#/usr}" "${real#/usr}" "/usr$1" "/usr$real"; do
    dpkg -S "$path" 2> /dev/null | head -n 1 | cut -d: -f1 && return 0
  done
  return 1
}
dependencies_of() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g' | sort -u; }
check_libraries() {  # DEB: its ELF files need only libraries of the packages it depends on
  local unpacked packages program name library owner
  unpacked=$work/unpacked-$(basename "$1")
  packages=$(dependencies_of "$1")
  dpkg-deb -x "$1" "$unpacked"
  while IFS= read -r program; do
    ldd "$program" > libraries.txt
    for name in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
      library=$(awk -v name="$name" '$1 == name && $3 ~ /^\// { print $3 }' libraries.txt)
      [ -n "$library" ] || fail "$program: $name is not found"
      owner=$(owner_of "$library") || fail "no package holds $library"
      grep -qx "$owner" <<< "$packages" || fail "$program needs $library from $owner"
    done
  done < <(find "$unpacked" -type f \( -path '*/usr/games/*' -o -name '*.so' \))
}
check_libraries "$game"
check_libraries "$video"

root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/available"
for package in $( (dependencies_of "$game"; dependencies_of "$video") | grep -v '^vexshard$' | sort -u); do
  dpkg-query -s "$package" >> "$admin/status" || fail "$package is not installed here"
  echo >> "$admin/status"
  touch "$admin/info/$package.list"
done
dpkg=(dpkg --root="$root" --log=/dev/null)
[ "$(id -u)" -eq 0 ] || dpkg+=(--force-not-root)
"${dpkg[@]}" -i "$game" > dpkg.log 2>&1 || fail "dpkg -i the game: $(cat dpkg.log)"
installed=$root/usr/games/vexshard
[ "$("$installed" --version)" = "vexshard $VEX_VERSION" ] || fail "installed --version"
"$installed" --headless --frames 10 > /dev/null || fail "installed --headless --frames 10"
# Without its package the video module is named.
"$installed" --headless --frames 10 --video-out clip.mp4 2> video.err && fail "a video without its module"
grep -qF 'the package vexshard-video' video.err || fail "no package named: $(cat video.err)"
"${dpkg[@]}" -i "$video" > dpkg.log 2>&1 || fail "dpkg -i the video package: $(cat dpkg.log)"
"$installed" --headless --frames 10 --video-out clip.mp4 2> video.err ||
  fail "installed --video-out: $(cat video.err)"
[ "$(ffprobe -v error -select_streams v -show_entries stream=codec_name -of csv=p=0 clip.mp4)" = h264 ] ||
  fail "the installed program's video"
"${dpkg[@]}" -r vexshard-video vexshard > dpkg.log 2>&1 || fail "dpkg -r: $(cat dpkg.log)"
[ ! -e "$installed" ] && [ -z "$(find "$root/usr" -type f 2> /dev/null)" ] ||
  fail "dpkg -r left files: $(find "$root/usr" -type f)"
echo "ok"
