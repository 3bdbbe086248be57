# Sourced by the end-to-end scripts: strict mode, the program under test, this folder, the test
# data, a scratch folder that goes away at the end, and fail.
set -euo pipefail
vexshard=$(realpath "$1")
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC2034 # used by the scripts that source this
data=$(cd "$e2e/../data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The settings and best runs a developer keeps for playing stay out of the tests.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share

fail() { echo "FAIL: $*" >&2; exit 1; }

# The program run with the arguments after STATUS and PATTERN must end with STATUS and write one
# line to standard error (err.txt), matching PATTERN (grep).
refused() {
  local expected=$1 pattern=$2 status=0
  shift 2
  "$vexshard" "$@" > /dev/null 2> err.txt || status=$?
  [ "$status" -eq "$expected" ] || fail "$*: exit status $status, not $expected ($(cat err.txt))"
  [ "$(wc -l < err.txt)" -eq 1 ] && grep -q -- "$pattern" err.txt || fail "$*: $(cat err.txt)"
}
