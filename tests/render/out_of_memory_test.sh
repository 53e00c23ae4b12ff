#!/usr/bin/env bash
# The renderer when memory runs out (an address-space limit from ulimit -v): a parse that runs out
# midway, and the release of what it had read, end with "out of memory" and status 1; a parse that
# fails for its text with little memory to spare releases its nodes and reports the text; threads
# that cannot start leave the picture to fewer threads. No output or temporary file is left.
#
# Usage: tests/render/out_of_memory_test.sh ZORVANE_RENDER (not a sanitizer build)
set -u
render=$1
command -v python3 >/dev/null || { echo "python3 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A balanced sum of 2^20 terminals: 9 MB of text, two million nodes.
python3 - "$work" <<'PY'
import sys
def balanced(depth):
    text = "var[0]"
    for level in range(depth):
        text = "(" + text + ("+" if level % 2 else "*") + text + ")"
    return text
expression = balanced(20)
open(sys.argv[1] + "/large.pt", "w").write("[Tree1]\r\n(" + expression + ");\r\n")
open(sys.argv[1] + "/large-bad.pt", "w").write("[Tree1]\r\n(" + expression + ") x;\r\n")
PY
printf '[Tree1]\r\n((var[0]^var[1]));\r\n' >"$work/small.pt"

# Runs the renderer in $work under an address-space limit of $1 KB with the rest as arguments;
# sets status and errors.
limited() {
    local limit=$1
    shift
    (cd "$work" && ulimit -v "$limit" && "$render" "$@") 2>"$work/errors"
    status=$?
    errors=$(cat "$work/errors")
}

# Each case: limit in KB, arguments, expected status, expected error text ("" for none).
while IFS='|' read -r label limit arguments expected_status expected_error; do
    [ -z "$label" ] && continue
    rm -f "$work"/*.tga "$work"/.*.tga.* 2>/dev/null
    # shellcheck disable=SC2086
    limited "$limit" $arguments
    [ "$status" = "$expected_status" ] || fail "$label: status $status, not $expected_status ($errors)"
    if [ -n "$expected_error" ]; then
        [ "$errors" = "zorvane-render: $expected_error" ] || fail "$label: errors '$errors'"
    else
        [ -z "$errors" ] || fail "$label: errors '$errors'"
    fi
    leftovers=$(cd "$work" && ls -A | grep -v -e '^large.pt$' -e '^large-bad.pt$' -e '^small.pt$' -e '^errors$' -e '^out.tga$')
    [ -z "$leftovers" ] || fail "$label: left behind: $leftovers"
    if [ "$expected_status" = 0 ]; then [ -s "$work/out.tga" ] || fail "$label: no image"; fi
    if [ "$expected_status" != 0 ]; then [ ! -e "$work/out.tga" ] || fail "$label: an image after a failure"; fi
done <<'CASES'
memory runs out during the parse|100000|-o out.tga large-bad.pt|1|out of memory
memory runs out during the parse of a good file|100000|-o out.tga large.pt|1|out of memory
a bad text released with little to spare|250000|-o out.tga large-bad.pt|2|large-bad.pt:2:9437185: expected ';' after the expression
300 threads that cannot all start|1000000|--threads 300 --size 64x4000 -o out.tga small.pt|0|
a sheet beyond the limit|100000|--size 12000x12000 --sheet out.tga small.pt|1|out of memory
CASES

[ "$failures" = 0 ] && echo "every case passed"
exit $((failures > 0))
