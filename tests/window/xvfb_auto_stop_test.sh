#!/usr/bin/env bash
# The automatic loop A in the window on a virtual X display, stopped by one key: after A has run at
# least a second, one key pressed at a random moment must end it within 250 ms in at least 19 of 20
# tries, and leave no key behind (the text menu follows once on standard output and waits).
set -u
binary=$(realpath "$1")
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
tries=20
limit_ms=250

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
menus() { grep -c "Text Menu" "$work/console"; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

(cd "$work" && exec "$binary" </dev/null >"$work/console" 2>&1) &
program_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Zorvane$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window"; cat "$work/console"; exit 1; }
key() { xdotool key --window "$window" "$1"; }

# Waits up to 10 s for the console to have printed the menu a number of times.
wait_menus() {
    for _ in $(seq 100); do [ "$(menus)" -ge "$1" ] && return 0; sleep 0.1; done
    return 1
}

key space
wait_menus 1 || fail "no menu"
stopped=0
for try in $(seq "$tries"); do
    before=$(menus)
    key g
    key a
    sleep "$(printf '1.%03d' $((RANDOM % 1000)))"
    pressed=$(now_ms)
    key x
    ended=""
    while [ $(($(now_ms) - pressed)) -lt 2000 ]; do
        if [ "$(menus)" -gt "$before" ]; then ended=$(now_ms); break; fi
        sleep 0.005
    done
    if [ -z "$ended" ]; then
        echo "try $try: A still running 2 s after the key"
        for _ in $(seq 50); do key x; sleep 0.2; [ "$(menus)" -gt "$before" ] && break; done
        sleep 0.5
        continue
    fi
    took=$((ended - pressed))
    sleep 0.4  # Time for a key left over to run as a command and print the menu again.
    after=$(menus)
    if [ "$after" -ne $((before + 1)) ]; then
        fail "try $try: the menu was printed $((after - before)) times after A, not once"
    elif [ "$took" -le "$limit_ms" ]; then
        stopped=$((stopped + 1))
    else
        echo "try $try: A ended $took ms after the key"
    fi
done
echo "window: A ended within $limit_ms ms of one key in $stopped of $tries tries"
[ "$stopped" -ge $((tries - 1)) ] || fail "fewer than $((tries - 1)) of $tries tries"
key q 2>/dev/null

if [ "$failures" -eq 0 ]; then echo "stopping A in the window: passed"; fi
exit $((failures > 0))
