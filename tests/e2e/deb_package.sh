#!/usr/bin/env bash
# The Debian package: built by cpack from this build tree, it names a package for every shared
# library its programs and their video module need, and dpkg -i installs it into a scratch root
# (whose dpkg database holds exactly those packages, as this machine has them); there it runs and
# writes a video, then dpkg -r removes it.
source "$(dirname "$0")/common.bash"
build=$3

"$CPACK" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > cpack.log 2>&1 ||
  fail "cpack: $(cat cpack.log)"
deb=$(echo "$work"/out/vexshard_*.deb)
[ -f "$deb" ] || fail "no package: $(cat cpack.log)"

dpkg-deb -c "$deb" > contents.txt
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for path in usr/bin/vexshard usr/bin/vexshard-macro usr/lib/$multiarch/vexshard/vexshard-video.so \
            usr/share/applications/vexshard.desktop \
            usr/share/man/man6/vexshard.6.gz usr/share/icons/hicolor/scalable/apps/vexshard.svg; do
  grep -q "\./$path\$" contents.txt || fail "the package lacks $path"
done
! grep -q 'vexshard-bench' contents.txt || fail "the package holds the bench"

# Every library a program or the video module names comes from a package the .deb depends on.
depends=$(dpkg-deb -f "$deb" Depends)
packages=$(tr ',' '\n' <<< "$depends" | sed 's/(.*//; s/|.*//; s/ //g' | sort -u)
[ -n "$packages" ] || fail "the package has no dependencies"

owner_of() {  # the package holding a library, under any of the names a merged /usr gives it
  local real
  real=$(realpath "$1")
  for path in "$1" "$real" "${1#/usr}" "${real#/usr}" "/usr$1" "/usr$real"; do
    dpkg -S "$path" 2> /dev/null | head -n 1 | cut -d: -f1 && return 0
  done
  return 1
}

dpkg-deb -x "$deb" unpacked
for program in unpacked/usr/bin/* unpacked/usr/lib/"$multiarch"/vexshard/*.so; do
  ldd "$program" > libraries.txt
  for name in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    library=$(awk -v name="$name" '$1 == name && $3 ~ /^\// { print $3 }' libraries.txt)
    [ -n "$library" ] || fail "$program: $name is not found"
    owner=$(owner_of "$library") || fail "no package holds $library"
    grep -qx "$owner" <<< "$packages" || fail "$program needs $library from $owner: not in '$depends'"
  done
done

root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/available"
for package in $packages; do
  dpkg-query -s "$package" >> "$admin/status" || fail "$package is not installed here"
  echo >> "$admin/status"
  touch "$admin/info/$package.list"
done
dpkg=(dpkg --root="$root" --log=/dev/null)
[ "$(id -u)" -eq 0 ] || dpkg+=(--force-not-root)
"${dpkg[@]}" -i "$deb" > dpkg.log 2>&1 || fail "dpkg -i: $(cat dpkg.log)"
[ "$("$root/usr/bin/vexshard" --version)" = "vexshard 1.0.0" ] || fail "installed --version"
"$root/usr/bin/vexshard" --headless --frames 10 > /dev/null || fail "installed --headless --frames 10"
"$root/usr/bin/vexshard" --headless --frames 10 --video-out clip.mp4 2> video.err ||
  fail "installed --video-out: $(cat video.err)"
[ "$(ffprobe -v error -select_streams v -show_entries stream=codec_name -of csv=p=0 clip.mp4)" = h264 ] ||
  fail "the installed program's video"
"${dpkg[@]}" -r vexshard > dpkg.log 2>&1 || fail "dpkg -r: $(cat dpkg.log)"
[ ! -e "$root/usr/bin/vexshard" ] || fail "dpkg -r left the program"
echo "ok"
