# Sourced by the end-to-end scripts: strict mode, the program under test, this folder, the test
# data, a scratch folder that goes away at the end, and fail.
set -euo pipefail
vexshard=$(realpath "$1")
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data=$(cd "$e2e/../data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The settings a developer keeps for playing stay out of the tests.
export XDG_CONFIG_HOME=$work/config

fail() { echo "FAIL: $*" >&2; exit 1; }
