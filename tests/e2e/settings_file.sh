#!/usr/bin/env bash
# The settings file: --write-config writes every default to the settings path (and never over
# a file, not even one another writer made meanwhile), the program reads it from there (a headless run only from --config), a bad line
# ends with status 2 and one line naming file, line and key, and an unknown key is only a
# warning.
# shellcheck source=common.bash
source "$(dirname "$0")/common.bash"
export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/vexshard/vexshard.toml

"$vexshard" --write-config 2> err.txt || fail "--write-config ended with $?"
[ -f "$settings" ] || fail "no file at $settings"
grep -qx "vexshard: settings written to $settings" err.txt || fail "message: $(cat err.txt)"
grep -q '^volume = 100$' "$settings" || fail "no volume default"
grep -q '^pause = \["Pause", "P"\]$' "$settings" || fail "no pause keys"
cp "$settings" written.toml
status=0
"$vexshard" --write-config 2> err.txt || status=$?
[ "$status" -eq 1 ] || fail "writing over the file ended with $status"
grep -q 'already exists' err.txt || fail "message: $(cat err.txt)"
cmp -s "$settings" written.toml || fail "the file was changed"

# Of writers racing for one new path, exactly one writes it; the others end with 1. Each
# writer's fsync is held for a second where strace can, so that all of them are between
# looking for the file and putting theirs in place at once (LeakSanitizer cannot run traced).
slow_sync=()
if strace -o /dev/null true 2> /dev/null; then
  slow_sync=(env ASAN_OPTIONS=detect_leaks=0 strace -qq -f -o /dev/null -e trace=fsync
             -e inject=fsync:delay_exit=1000000)
fi
pids=()
for i in $(seq 40); do
  "${slow_sync[@]}" "$vexshard" --write-config race.toml 2> race$i.err &
  pids+=($!)
done
written=0
for pid in "${pids[@]}"; do
  status=0
  wait "$pid" || status=$?
  case $status in 0) written=$((written + 1)) ;; 1) ;; *) fail "a racing writer ended with $status" ;; esac
done
[ "$written" -eq 1 ] || fail "$written racing writers said they wrote race.toml"
cmp -s race.toml written.toml || fail "the raced file is not the defaults"
[ "$(grep -l 'already exists' race*.err | wc -l)" -eq 39 ] || fail "losers: $(cat race*.err)"
[ -z "$(find . -maxdepth 1 -name '*.tmp')" ] || fail "temporary files left: $(ls -A)"

# The written defaults play as no file would.
"$vexshard" --config "$settings" --headless --frames 20 --trace with.jsonl 2> err.txt \
  || fail "with defaults: $?"
[ ! -s err.txt ] || fail "stderr: $(cat err.txt)"
"$vexshard" --headless --frames 20 --trace without.jsonl || fail "without a file: $?"
cmp -s with.jsonl without.jsonl || fail "the default file changed the run"

# The settings path is read for the window: a bad line there stops the program before it opens
# a window or writes anything.
printf '[window]\nscale = 2\n[sound]\nvolume = "loud"\n' > "$settings"
status=0
"$vexshard" --trace out.jsonl > out.txt 2> err.txt || status=$?
[ "$status" -eq 2 ] || fail "a bad file ended with $status"
[ "$(cat err.txt)" = "vexshard: $settings:4: sound.volume: expected a whole number from 0 to 100" ] \
  || fail "message: $(cat err.txt)"
[ ! -e out.jsonl ] && [ ! -s out.txt ] || fail "a bad file still ran"
# A key nested 50,000 deep, which the parser would recurse through until the stack gave out, is
# refused unparsed: the window never starts on it.
{ printf 'a'; printf '.a%.0s' $(seq 50000); printf ' = 1\n'; } > "$settings"
status=0
"$vexshard" --trace out.jsonl > out.txt 2> err.txt || status=$?
[ "$status" -eq 2 ] || fail "a deep file ended with $status"
[ "$(cat err.txt)" = "vexshard: $settings:1: nested more than 32 levels deep" ] \
  || fail "message: $(cat err.txt)"
[ ! -e out.jsonl ] || fail "a deep file still ran"
# A headless run does not depend on a player's settings.
"$vexshard" --headless --frames 5 2> err.txt || fail "headless read the settings path"

# --config names another file instead; an unknown key is one warning and the run goes on.
printf '[window]\nfps = 30\nzoom = 3\n' > mine.toml
"$vexshard" --config mine.toml --headless --frames 5 --trace out.jsonl 2> err.txt \
  || fail "--config ended with $?"
[ "$(cat err.txt)" = "vexshard: mine.toml:3: unknown setting window.zoom ignored" ] \
  || fail "warning: $(cat err.txt)"
# fps = 30 from the file: the virtual clock moves a tick every other frame or so.
clock5=$(sed -n '6s/.*"clock":\([^,]*\),.*/\1/p' out.jsonl)
"$vexshard" --config mine.toml --fps 60 --headless --frames 5 --trace flag.jsonl 2> /dev/null
clock5flag=$(sed -n '6s/.*"clock":\([^,]*\),.*/\1/p' flag.jsonl)
[ "$clock5" != "$clock5flag" ] || fail "fps from the file and the flag gave the same clock"

status=0
"$vexshard" --config missing.toml --headless 2> err.txt || status=$?
[ "$status" -eq 2 ] && grep -q 'missing.toml: cannot be read' err.txt || fail "missing --config"
echo "ok"
