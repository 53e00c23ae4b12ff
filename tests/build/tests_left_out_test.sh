#!/usr/bin/env bash
# A group of tests left out for a missing library says so when the tests are configured, and under
# CI=true the configure fails; turned off by its option, the group is only reported. So does
# zorvane-render's one-thread PNG without libdeflate. CMake is told that libpng, or pkg-config
# (through which SDL2 and libdeflate are found), is not there.
set -u
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# configure LABEL CI EXPECTED_STATUS EXPECTED_LINE CMAKE_ARGS...
configure() {
    local label=$1 ci=$2 expected=$3 line=$4 output status
    shift 4
    rm -rf "$scratch/build"
    output=$(CI=$ci cmake -S "$source_dir" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON "$@" 2>&1)
    status=$?
    if [ "$expected" = 0 ] && [ "$status" -ne 0 ]; then
        fail "$label: the configure failed:"
        echo "$output" | tail -8
    elif [ "$expected" != 0 ] && [ "$status" -eq 0 ]; then
        fail "$label: the configure succeeded"
    fi
    # CMake wraps an error's text, so lines are compared with their white space joined.
    echo "$output" | tr -s ' \n' '  ' | grep -qF -- "$line" || fail "$label: no line \"$line\" in: $(echo "$output" | grep -i 'left out')"
}

png="The PNG tests of zorvane-render left out"
window="The window tests and the key table across the three backends left out"
configure "no libpng" false 0 "$png: libpng was not found" -DCMAKE_DISABLE_FIND_PACKAGE_PNG=TRUE -DZORVANE_WINDOW=OFF
configure "no libpng, CI" true 1 "$png: libpng was not found" -DCMAKE_DISABLE_FIND_PACKAGE_PNG=TRUE -DZORVANE_WINDOW=OFF
configure "PNG off, CI" true 0 "$png: ZORVANE_PNG is off" -DZORVANE_PNG=OFF -DZORVANE_WINDOW=OFF
# Without pkg-config the gallery's libraries are not looked for either: the gallery is left off.
no_pkg_config="-DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=TRUE -DZORVANE_GALLERY=OFF"
no_sdl="$no_pkg_config -DZORVANE_LIBDEFLATE=OFF"
# shellcheck disable=SC2086
configure "no SDL2" false 0 "$window: SDL2 and SDL2_ttf were not found" $no_sdl
# shellcheck disable=SC2086
configure "no SDL2, CI" true 1 "$window: SDL2 and SDL2_ttf were not found" $no_sdl
configure "window off, CI" true 0 "$window: ZORVANE_WINDOW is off" -DZORVANE_WINDOW=OFF
one_thread="zorvane-render PNG on one thread"
# shellcheck disable=SC2086
configure "no libdeflate" false 0 "$one_thread: deflated in bands by zlib, libdeflate was not found" $no_pkg_config \
    -DZORVANE_WINDOW=OFF
# shellcheck disable=SC2086
configure "no libdeflate, CI" true 1 "$one_thread: libdeflate was not found" $no_pkg_config -DZORVANE_WINDOW=OFF
configure "libdeflate off, CI" true 0 "$one_thread: deflated in bands by zlib, ZORVANE_LIBDEFLATE is off" \
    -DZORVANE_LIBDEFLATE=OFF -DZORVANE_WINDOW=OFF

if [ "$failures" -eq 0 ]; then echo "tests left out: reported, and a failure under CI when a library is missing"; fi
exit $((failures > 0))
