#!/usr/bin/env bash
# The automatic loop A in the window on a virtual X display, stopped by one key: after A has run at
# least a second, one key pressed at a random moment must end it within 250 ms in at least 19 of 20
# tries, and leave no key behind (the text menu follows once on standard output and waits).
set -u
binary=$(realpath "$1")
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../support/xvfb_display.sh"
source "$(dirname "$0")/../support/stop_auto_tries.sh"
menus() { grep -c "Text Menu" "$work/console"; }

start_xvfb 1024x768x24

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
start_auto() {
    key g
    key a
}
press_key() { key x; }
auto_ended() { [ "$(menus)" -gt "$before" ]; }
count_stops window
key q 2>/dev/null

if [ "$failures" -eq 0 ]; then echo "stopping A in the window: passed"; fi
exit $((failures > 0))
