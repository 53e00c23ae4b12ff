#!/usr/bin/env bash
# make run's configure step must succeed on a machine without GoogleTest: only make test needs it.
# Runs the Makefile's own recipe into a scratch folder with CMake told that GoogleTest is not there.
set -u
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! output=$(make -C "$source_dir" configure-program RELEASE="$scratch" \
    CMAKE_FLAGS=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE 2>&1); then
    echo "FAIL: make run's configure needs GoogleTest:"
    echo "$output" | tail -20
    exit 1
fi
grep -q '^BUILD_TESTING:BOOL=OFF' "$scratch/CMakeCache.txt" || { echo "FAIL: tests were configured"; exit 1; }
echo "configured without GoogleTest"
