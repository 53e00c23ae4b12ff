#!/usr/bin/env bash
# The renderer under a process limit, as in a container, where the system refuses every thread:
# the rows and the PNG's bands are then the caller's alone, and the images are those of a run
# without the limit, byte for byte. Root is exempt from the limit, so as root the runs are made as
# the user nobody.
#
# Usage: tests/render/process_limit_test.sh ZORVANE_RENDER
set -u
render=$1
command -v prlimit >/dev/null || { echo "prlimit (util-linux) is not installed"; exit 77; }
command -v pngcheck >/dev/null || { echo "pngcheck is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf '[Tree1]\r\n((var[0]^var[1]));\r\n' >"$work/small.pt"
printf '[Tree1]\r\n(((var[0]*var[1])/(var[0]-7))+var[1]);\r\n' >"$work/busy.pt"

# The user nobody may not reach the build's folder (a clone in a folder of mode 0700), so the
# limited runs use a copy of the renderer in $work.
cp "$render" "$work/renderer"

# Runs the rest as arguments in $work with no room for another process or thread of its user;
# sets status and errors.
limited() {
    if [ "$(id -u)" = 0 ]; then
        command -v setpriv >/dev/null || { echo "setpriv (util-linux) is not installed"; exit 77; }
        chmod 0777 "$work"
        (cd "$work" && setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --nproc=1 "$@") 2>"$work/errors"
    else
        (cd "$work" && prlimit --nproc=1 "$@") 2>"$work/errors"
    fi
    status=$?
    errors=$(cat "$work/errors")
}

# Whether this build writes PNG (without libpng it refuses the name).
writes_png=yes
(cd "$work" && "$render" --size 1x1 -o probe.png small.pt 2>/dev/null) || writes_png=no
rm -f "$work/probe.png"

# The limit must hold, or the runs below show nothing.
limited sh -c 'sleep 0 & wait'
[ "$status" != 0 ] || { echo "a process limit does not hold here"; exit 77; }

# Each case: a label, the output's name, then the arguments, where OUT stands for the output.
while IFS='|' read -r label output arguments; do
    [ -z "$label" ] && continue
    case "$writes_png:$output" in no:*.png) continue ;; esac
    rm -f "$work"/*.png "$work"/*.tga "$work"/.*.png.* "$work"/.*.tga.* 2>/dev/null
    # shellcheck disable=SC2086
    (cd "$work" && "$render" ${arguments//OUT/free-$output}) || fail "$label: no image without the limit"
    # shellcheck disable=SC2086
    limited "$work/renderer" ${arguments//OUT/$output}
    [ "$status" = 0 ] || fail "$label: status $status ($errors)"
    [ -z "$errors" ] || fail "$label: errors '$errors'"
    cmp -s "$work/$output" "$work/free-$output" || fail "$label: not the image of a run without the limit"
    case "$output" in
        *.png) pngcheck -q "$work/$output" >/dev/null || fail "$label: pngcheck: $(pngcheck "$work/$output")" ;;
    esac
    leftovers=$(cd "$work" && ls -A | grep -v -e '^small.pt$' -e '^busy.pt$' -e '^errors$' -e '^renderer$' -e "^$output\$" -e "^free-$output\$")
    [ -z "$leftovers" ] || fail "$label: left behind: $leftovers"
done <<'CASES'
a 4096 x 4096 PNG on every core|out.png|--size 4096x4096 -o OUT small.pt
a 4K PNG on one thread, deflated whole where libdeflate is built in|out.png|--threads 1 --size 3840x2160 -o OUT busy.pt
a PNG of many bands on 300 threads|out.png|--threads 300 --size 1000x3000 -o OUT busy.pt
a contact sheet|sheet.png|--size 320x240 --sheet OUT small.pt busy.pt
a Targa|out.tga|--size 2000x2000 -o OUT busy.pt
CASES

[ "$failures" = 0 ] && echo "every case passed"
exit $((failures > 0))
