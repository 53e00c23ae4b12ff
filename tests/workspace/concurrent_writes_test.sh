#!/usr/bin/env bash
# Two runs pressing text-mode W at once in one folder, a few hundred times: OutPut.pt is always one
# whole tree file, the one that a run printed with D (the same tree under the same number), and no
# temporary file is left.
#   concurrent_writes_test.sh BINARY [TRIES]
set -u
binary=$(realpath "$1")
tries=${2:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: try $1: $2"; failures=$((failures + 1)); }

# The tree file that a run's D output says it wrote: D prints X and Y where the file has var[0] and
# var[1].
expected_file() {  # transcript slot
    local expression
    expression=$(grep -a -A1 "^Tree #$2:" "$1" | tail -1 | sed 's/X/var[0]/g; s/Y/var[1]/g')
    printf '[Tree%s]\r\n%s;\r\n' "$2" "$expression"
}

for try in $(seq "$tries"); do
    printf ' 1dxwq' > keys1
    printf ' 9dxwq' > keys9
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$binary" < keys1 > one.out 2>&1 &
    first=$!
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$binary" < keys9 > nine.out 2>&1
    wait "$first"
    written=$(cat OutPut.pt)
    if [ "$written" != "$(expected_file one.out 1)" ] && [ "$written" != "$(expected_file nine.out 9)" ]; then
        fail "$try" "OutPut.pt is neither run's tree: $(head -c 200 OutPut.pt | od -An -c | head -3)"
    fi
    leftovers=$(ls -A | grep -v -x -e keys1 -e keys9 -e one.out -e nine.out -e OutPut.pt)
    [ -z "$leftovers" ] || fail "$try" "left behind: $leftovers"
    [ "$failures" -ge 5 ] && break
done

if [ "$failures" -eq 0 ]; then echo "concurrent writes: $tries tries passed"; fi
exit $((failures > 0))
