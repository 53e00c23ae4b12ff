#!/usr/bin/env bash
# The automatic loop A in the window on a virtual X display, stopped by one key: after A has run at
# least a second, one key pressed at a random moment must end it within 250 ms in at least 19 of 20
# tries, and leave no key behind (the text menu follows once on standard output and waits).
set -u
binary=$(realpath "$1")
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../support/xvfb_display.sh"
source "$(dirname "$0")/../support/stop_auto_tries.sh"
menus() { grep -c "Text Menu" "$work/console"; }

start_xvfb 1024x768x24

start_program "$binary"
key() { xdotool key --window "$window" "$1"; }

# Waits up to 10 s for the console to have printed the menu a number of times.
wait_menus() {
    for _ in $(seq 100); do [ "$(menus)" -ge "$1" ] && return 0; sleep 0.1; done
    return 1
}

key space
wait_menus 1 || fail "no menu"
# G, then A, each once the window shows what the key before it did: G has answered on the console
# and the picture is all black (graphics mode, nothing drawn; the text screen never is); then A
# runs once a grid is being drawn (a pixel that is not black) and no menu has followed. Waits up
# to 10 s for each.
start_auto() {
    local chosen
    chosen=$(grep -c "You selected graphics mode" "$work/console")
    key g
    for _ in $(seq 100); do
        [ "$(grep -c "You selected graphics mode" "$work/console")" -gt "$chosen" ] && [ "$(picture_maximum)" = 0 ] && break
        sleep 0.1
    done
    [ "$(picture_maximum)" = 0 ] || return 1
    key a
    for _ in $(seq 100); do
        [ "$(menus)" -gt "$before" ] && return 1
        [ "$(picture_maximum)" != 0 ] && return 0
        sleep 0.1
    done
    return 1
}
press_key() { key x; }
auto_ended() { [ "$(menus)" -gt "$before" ]; }
keys_taken() { wait_idle "$program_pid"; }
count_stops window
key q 2>/dev/null

if [ "$failures" -eq 0 ]; then echo "stopping A in the window: passed"; fi
exit $((failures > 0))
