#!/usr/bin/env bash
# The program started under address-space limits from 4 to 8 MB (ulimit -v), where memory runs out
# while it starts: in the constructors before main, or as the platform is made (the emulated
# adapter's video memory). Each run either cannot be loaded at all (the loader's own message and
# status 127, before any code of the program runs), ends with "Out of memory." and status 2, or
# starts and quits (status 1). Never an abort. At least one run must end out of memory, or the
# limits show nothing.
#
# Usage: tests/platform/host/start_out_of_memory_test.sh ZORVANE (not a sanitizer build)
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out_of_memory=0
for limit in $(seq 4000 100 8000); do
    (ulimit -v "$limit" && printf ' q' | env -u DISPLAY -u WAYLAND_DISPLAY "$program" >/dev/null 2>"$work/errors")
    status=$?
    errors=$(cat "$work/errors")
    case "$status" in
        127) case "$errors" in *"error while loading shared libraries"* | *"cannot allocate"*) ;;
                 *) fail "$limit KB: status 127 without the loader's message: $errors" ;; esac ;;
        2) [ "$errors" = "Out of memory." ] || fail "$limit KB: status 2 with '$errors'"
           out_of_memory=$((out_of_memory + 1)) ;;
        1) [ -z "$errors" ] || fail "$limit KB: a normal quit with '$errors'" ;;
        *) fail "$limit KB: status $status ($errors)" ;;
    esac
done
[ "$out_of_memory" -gt 0 ] || fail "no limit from 4 to 8 MB ran out of memory at the start"

[ "$failures" = 0 ] && echo "every limit passed ($out_of_memory out of memory)"
exit $((failures > 0))
