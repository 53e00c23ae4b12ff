#!/usr/bin/env bash
# make run as a newcomer types it, with the build folder given as an absolute path: it builds the
# program showing the build's progress but no line for each folder the build tool enters or leaves,
# then runs it (here on two piped keys, past the banner and out with q) and ends with status 0.
set -u
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
output=$(cd "$source_dir" && printf ' q' | env -u MAKEFLAGS -u MAKELEVEL -u DISPLAY -u WAYLAND_DISPLAY \
    make run RELEASE="$scratch/release" JOBS=4 2>&1)
status=$?
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$status" -eq 0 ] || fail "make run ended with status $status"
echo "$output" | grep -q 'Entering directory\|Leaving directory' &&
    fail "the build tool's folder lines are shown: $(echo "$output" | grep -c 'Entering directory') of them"
echo "$output" | grep -q '^\[100%\] Built target zorvane$' || fail "no progress of the build"
echo "$output" | grep -q 'Press any key' || fail "the program did not start"
echo "$output" | grep -q 'Thanks for using' || fail "the program did not end with its farewell"
[ "$failures" -eq 0 ] || { echo "$output" | tail -20; exit 1; }
echo "make run: built and ran with RELEASE=$scratch/release"
