#!/usr/bin/env bash
# Every shell script of the sources (a .sh or .bash file, or one that starts with a shell's #!)
# passes shellcheck at warning level, following the files it sources (.shellcheckrc).
# Usage: shellcheck.sh SOURCE_DIR
set -euo pipefail
cd "$1"
command -v shellcheck > /dev/null \
  || { echo "shellcheck is not installed: run tools/setup-debian.sh --test"; exit 1; }
# The tracked files; from sources without git, every file but the build's.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  list_files() { git ls-files -z; }
else
  list_files() { find . -path ./build -prune -o -path ./.git -prune -o -type f -print0; }
fi
scripts=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  case "$file" in
    *.sh | *.bash) scripts+=("$file") ;;
    *) head -n1 "$file" 2> /dev/null | grep -qE '^#!.*[/ ](ba|da)?sh( |$)' && scripts+=("$file") ;;
  esac
done < <(list_files)
[ ${#scripts[@]} -gt 0 ] || { echo "no shell scripts found in $1"; exit 1; }
shellcheck -x -S warning "${scripts[@]}"
echo "${#scripts[@]} scripts pass shellcheck"
