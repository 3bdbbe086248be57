#!/usr/bin/env bash
# cmake --install into a scratch prefix: the programs (not the bench) and the video module they
# load, the desktop entry and the metainfo as their validators accept them, the icon at every
# size, man pages that render and the README's pictures; then the uninstall target removes it
# all again.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
build=$3
prefix=$work/prefix

"$CMAKE" --install "$build" --prefix "$prefix" > install.log || fail "cmake --install: $(cat install.log)"

for program in vexshard vexshard-macro; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed"
done
[ ! -e "$prefix/bin/vexshard-bench" ] || fail "the bench is installed"
[ "$("$prefix/bin/vexshard" --version)" = "vexshard $VEX_VERSION" ] || fail "the installed vexshard"
"$prefix/bin/vexshard" --headless --frames 10 > /dev/null || fail "installed vexshard --headless"
# The video module goes to the library folder, where the installed program finds it.
module=$(find "$prefix" -name vexshard-video.so)
[[ "$module" == "$prefix"/lib*/vexshard/vexshard-video.so ]] || fail "the video module is at '$module'"
"$prefix/bin/vexshard" --headless --frames 10 --video-out clip.webm > /dev/null 2> video.err ||
  fail "installed vexshard --video-out: $(cat video.err)"
[ "$(ffprobe -v error -select_streams v -show_entries stream=codec_name -of csv=p=0 clip.webm)" = vp9 ] ||
  fail "the installed program's video"

desktop=$prefix/share/applications/vexshard.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
exec_line=$(grep '^Exec=' "$desktop")
[ -x "$prefix/bin/${exec_line#Exec=}" ] || fail "$exec_line is not an installed program"
grep -qx 'Icon=vexshard' "$desktop" || fail "the desktop entry names another icon"

metainfo=$(echo "$prefix"/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --pedantic "$metainfo" > appstream.log ||
  fail "appstreamcli validate: $(cat appstream.log)"
grep -qF '<launchable type="desktop-id">vexshard.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch vexshard.desktop"
grep -qF '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo names no licence"
grep -qF "<release version=\"$VEX_VERSION\"" "$metainfo" || fail "the metainfo lacks this release"

icons=$prefix/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x$size/apps/vexshard.png
  [ "$(identify -format '%wx%h' "$png")" = "${size}x$size" ] || fail "$png is not ${size}x$size"
done
[ -s "$icons/scalable/apps/vexshard.svg" ] || fail "no scalable icon"
# The ship is the game's cyan on the game's black.
centre=$(convert "$icons/256x256/apps/vexshard.png" -crop 1x1+128+160 -depth 8 txt:- | tail -n 1)
grep -qi '#00AAAA' <<< "$centre" || fail "the icon's ship is not cyan: $centre"

for page in man6/vexshard.6.gz man1/vexshard-macro.1.gz; do
  name=$(basename "$page" .gz)
  MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" > "$name.txt" 2> "$name.err" ||
    fail "man -l $page"
  [ ! -s "$name.err" ] || fail "man -l $page: $(cat "$name.err")"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
    grep -q "^$section" "$name.txt" || fail "$page has no $section"
  done
done
grep -q 'Illegal function call' vexshard-macro.1.txt || fail "vexshard-macro(1) lacks its error"
grep -q 'vexshard.toml' vexshard.6.txt || fail "vexshard(6) does not say where the settings live"

# The installed README's pictures are where its links point.
for picture in $(grep -o 'docs/[a-z-]*\.png' "$prefix/share/doc/vexshard/README.md" | sort -u); do
  [ -s "$prefix/share/doc/vexshard/$picture" ] || fail "the installed README's $picture is missing"
done

# Packaging from the same build tree leaves the install's manifest alone. The uninstall target
# then removes exactly what the install wrote and the folders that leaves empty; a listed file
# outside the install's prefix is left alone, and said so.
cp "$build/install_manifest.txt" manifest.before
"$CPACK" -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages" > cpack.log 2>&1 ||
  fail "cpack: $(cat cpack.log)"
cmp -s manifest.before "$build/install_manifest.txt" || fail "packaging rewrote the install manifest"
echo "not the install's" > outside.txt
printf '\n%s\n' "$work/outside.txt" >> "$build/install_manifest.txt"  # the manifest ends unended
"$CMAKE" --build "$build" --target uninstall > uninstall.log 2>&1 &&
  fail "a listed file outside the prefix was not reported"
grep -q "left alone, outside the install's prefix" uninstall.log || fail "uninstall: $(cat uninstall.log)"
[ -f outside.txt ] || fail "the uninstall removed a file outside the install's prefix"
left=$(find "$prefix" -mindepth 1)
[ -z "$left" ] || fail "the uninstall left: $left"
echo "ok"
