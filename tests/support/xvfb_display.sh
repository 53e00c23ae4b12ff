# Helpers for the tests that run on a virtual X display. Source it once the tools are checked; it
# makes $work and, at the end, stops the process in $program_pid and Xvfb and removes $work.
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

# Starts Xvfb with one screen of the given size (WIDTHxHEIGHTxDEPTH), waits up to 10 s for it and
# makes it the display of every program started afterwards, with no other desktop announced. A
# server counts as started once it answers with the screen asked for, so a display number that
# another test's server held, or a server that went away at once, is not taken; three tries.
start_xvfb() {
    local size=${1%x*}
    for _ in 1 2 3; do
        rm -f "$work/display"
        Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>/dev/null &
        xvfb_pid=$!
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
        if [ -s "$work/display" ]; then
            export DISPLAY=":$(cat "$work/display")"
            unset WAYLAND_DISPLAY SDL_VIDEODRIVER
            for _ in $(seq 20); do
                [ "$(xdotool getdisplaygeometry 2>/dev/null | tr ' ' x)" = "$size" ] && return 0
                sleep 0.1
            done
        fi
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    done
    echo "Xvfb did not start"
    exit 1
}

# Waits up to 30 s (under a full test run, 15 s was once too few) for the window of the terminal in
# $program_pid, which logs to $work/terminal.log, and sets $window; a terminal that shows none
# cannot run here (exit 77, with its last words).
wait_for_terminal_window() {
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | tail -1)
        [ -n "$window" ] && break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "$1 did not start here:"
        tail -5 "$work/terminal.log"
        exit 77
    fi
}
