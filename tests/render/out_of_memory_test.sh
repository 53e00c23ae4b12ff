#!/usr/bin/env bash
# The renderer when memory runs out (an address-space limit from ulimit -v): a parse that runs out
# midway, and the release of what it had read, end with "out of memory" and status 1; a parse that
# fails for its text with little memory to spare releases its nodes and reports the text; threads
# that cannot start leave the picture to fewer threads. A PNG's deflating threads reserve their
# stacks first: where they take what the rows need, the run ends with "out of memory" too. No output
# or temporary file is left, and no run aborts. (A PNG written when no thread can start at all is
# the process-limit test's.)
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

# Whether this build writes PNG (without libpng it refuses the name).
writes_png=yes
(cd "$work" && "$render" --size 1x1 -o probe.png small.pt 2>/dev/null) || writes_png=no
rm -f "$work/probe.png"

# Whether a PNG is whole: every chunk's CRC, one zlib stream of image data of the size, IEND last.
png_whole() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "signature"
at, stream, names = 8, b"", []
while at < len(data):
    length, name = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    assert struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0] == zlib.crc32(name + body), name
    names.append(name)
    if name == b"IHDR":
        width, height = struct.unpack(">II", body[:8])
    if name == b"IDAT":
        stream += body
    at += 12 + length
assert names[-1] == b"IEND", "IEND"
assert len(zlib.decompress(stream)) == height * (width + 1), "image data"
PY
}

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
    case "$writes_png:$arguments" in no:*.png*) continue ;; esac
    rm -f "$work"/*.tga "$work"/.*.tga.* "$work"/*.png "$work"/.*.png.* 2>/dev/null
    # shellcheck disable=SC2086
    limited "$limit" $arguments
    output=$(echo "$arguments" | sed -n 's/.*-o \([^ ]*\).*/\1/p; s/.*--sheet \([^ ]*\).*/\1/p')
    [ "$status" = "$expected_status" ] || fail "$label: status $status, not $expected_status ($errors)"
    if [ -n "$expected_error" ]; then
        [ "$errors" = "zorvane-render: $expected_error" ] || fail "$label: errors '$errors'"
    else
        [ -z "$errors" ] || fail "$label: errors '$errors'"
    fi
    leftovers=$(cd "$work" && ls -A | grep -v -e '^large.pt$' -e '^large-bad.pt$' -e '^small.pt$' -e '^errors$' -e "^$output\$")
    [ -z "$leftovers" ] || fail "$label: left behind: $leftovers"
    if [ "$expected_status" = 0 ]; then [ -s "$work/$output" ] || fail "$label: no image"; fi
    if [ "$expected_status" != 0 ]; then [ ! -e "$work/$output" ] || fail "$label: an image after a failure"; fi
    case "$expected_status:$output" in
        0:*.png) png_whole "$work/$output" || fail "$label: the PNG is not whole" ;;
    esac
done <<'CASES'
memory runs out during the parse|100000|-o out.tga large-bad.pt|1|out of memory
memory runs out during the parse of a good file|100000|-o out.tga large.pt|1|out of memory
a bad text released with little to spare|250000|-o out.tga large-bad.pt|2|large-bad.pt:2:9437185: expected ';' after the expression
300 threads that cannot all start|1000000|--threads 300 --size 64x4000 -o out.tga small.pt|0|
a sheet beyond the limit|100000|--size 12000x12000 --sheet out.tga small.pt|1|out of memory
a PNG whose threads' stacks take what its rows need|1000000|--threads 300 --size 4096x4096 -o out.png small.pt|1|out of memory
a PNG beyond the limit|30000|--size 4096x4096 -o out.png small.pt|1|out of memory
a PNG with room for it|1000000|--threads 4 --size 4096x4096 -o out.png small.pt|0|
CASES

[ "$failures" = 0 ] && echo "every case passed"
exit $((failures > 0))
