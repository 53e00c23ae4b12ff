#!/usr/bin/env bash
# The renderer's progress line: shown on a terminal (a pseudo-terminal from script(1)) during a
# render that takes more than a second, and never when standard error is a file.
#
# Usage: tests/render/progress_on_terminal_test.sh ZORVANE_RENDER
set -u
render=$1
command -v script >/dev/null || { echo "script (util-linux) is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A thousand levels that read X and Y everywhere, so that nothing folds away.
expression="var[0]"
for k in $(seq 1 1000); do expression="((${expression}*var[1])^(var[0]+$((k % 256))))"; done
printf '[Tree1]\r\n(%s);\r\n' "$expression" >"$work/slow.pt"
printf '[Tree1]\r\n((var[0]^var[1]));\r\n' >"$work/quick.pt"
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# On a terminal, at sizes growing until a render takes 2 s (the line shows after one second), so
# that a fast build and a sanitizer build, on a quiet or a busy machine, both test it in seconds.
slow=""
elapsed_ms=0
for size in 1024x512 2048x512 2048x1024 4096x1024 4096x2048 8192x2048 8192x4096; do
    slow="'$render' --threads 1 --size $size"
    start=$(now_ms)
    timeout 120 script -qefc "$slow -o '$work/terminal.tga' '$work/slow.pt'" /dev/null </dev/null >"$work/terminal.out"
    status=$?
    elapsed_ms=$(( $(now_ms) - start ))
    [ "$status" = 0 ] || fail "render on a terminal exited with $status"
    [ "$elapsed_ms" -ge 2000 ] && break
done
if [ "$elapsed_ms" -lt 2000 ]; then
    echo "even the largest render took only ${elapsed_ms} ms, too little to show the bar"
    exit 77
fi
grep -q 'slow.pt \[#*-*\] *[0-9]*%  [0-9]* s left' "$work/terminal.out" ||
    fail "no progress line on the terminal in ${elapsed_ms} ms: $(head -c 300 "$work/terminal.out" | od -c | head -5)"
# The line is erased at the end: the last thing on the terminal is a blanked line.
tail -c 1 "$work/terminal.out" | od -An -c | grep -q '\\r' || fail "the progress line was not erased"

timeout 120 bash -c "$slow -o '$work/file.tga' '$work/slow.pt' 2>'$work/errors'" || fail "render to a file failed"
[ ! -s "$work/errors" ] || fail "progress written to a file: $(head -c 100 "$work/errors")"
cmp -s "$work/terminal.tga" "$work/file.tga" || fail "the renders on the terminal and to a file differ"

timeout 60 script -qefc "'$render' -o '$work/quick.tga' '$work/quick.pt'" /dev/null </dev/null >"$work/quick.out"
[ ! -s "$work/quick.out" ] || fail "a quick render showed progress: $(head -c 100 "$work/quick.out")"

if [ "$failures" -eq 0 ]; then echo "progress on a terminal: passed"; fi
exit $((failures > 0))
