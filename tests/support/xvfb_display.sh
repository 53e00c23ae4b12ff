# Helpers for the tests that run on a virtual X display. Source it once the tools are checked; it
# makes $work and, at the end, stops the process in $program_pid and Xvfb and removes $work.
source "$(dirname "${BASH_SOURCE[0]}")/process_waits.sh"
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

# Starts the program at $1 in $work as from a desktop: standard input closed, what it prints in
# $work/console and, once it has ended, its exit status in $work/status. Waits up to 30 s for its
# window and up to 20 s for its first screen to rest (wait_window_resting), and sets $program_pid
# and $window; without a window (or once the program has ended) the test fails there, showing what
# the program printed.
start_program() {
    rm -f "$work/status" "$work/pid"
    (cd "$work" && { "$1" </dev/null >"$work/console" 2>&1 & echo $! >"$work/pid"; wait $!; echo $? >"$work/status"; }) &
    for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.1; done
    program_pid=$(cat "$work/pid")
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --name '^Zorvane$' 2>/dev/null | head -1)
        if [ -n "$window" ]; then
            wait_window_resting && return 0
            echo "FAIL: the window did not come to rest"
            exit 1
        fi
        # A program that has ended opens no window any more.
        [ -s "$work/status" ] && break
        sleep 0.1
    done
    echo "FAIL: no window"
    cat "$work/console"
    exit 1
}

# What the window shows now, as a checksum of its pixels; nothing while it cannot be read.
window_look() {
    local sum
    sum=$(import -window "$window" -depth 8 rgb:- 2>/dev/null | md5sum)
    [ "${sum%% *}" = d41d8cd98f00b204e9800998ecf8427e ] || echo "${sum%% *}"
}

# Waits up to 20 s for the window to rest: the same pixels and no processor time used by the
# program in $program_pid over three looks in a row, as when it has drawn all it draws and waits
# for a key.
wait_window_resting() { wait_steady 200 0.1 2 resting_look; }
# The window's look and the program's processor time; fails while the window cannot be read.
resting_look() {
    local look
    look=$(window_look)
    [ -n "$look" ] && echo "$look $(cpu_ticks "$program_pid")"
}

# Waits up to 20 s for the window to show something other than $1 (an earlier window_look), and
# then for it to rest.
wait_window_changed() { wait_until 200 0.1 window_shows_other_than "$1" && wait_window_resting; }
window_shows_other_than() {
    local look
    look=$(window_look)
    [ -n "$look" ] && [ "$look" != "$1" ]
}

# Runs a command that acts on the window (an xdotool key, type or click) and waits until the
# window has answered it: it has changed and rests again. Every key of the program's menus and
# modes changes the window, an unknown one with the menu shown again.
answered() {
    local shown
    shown=$(window_look)
    "$@"
    wait_window_changed "$shown"
}

# Sends a key to the window and waits for its answer there (answered).
press() { answered xdotool key --window "$window" "$1"; }

# The largest level of any colour in the window's 640 x 480 picture (0 when it is all black), as
# ImageMagick gives it from 0 to 1.
picture_maximum() { import -window "$window" -crop 640x480+0+0 -format '%[fx:maxima]' info: 2>/dev/null; }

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

# Starts a terminal that shows pixels on the display, running the script $2 (which writes the name
# of its terminal to $work/tty): $1 is xterm, as a VT340 with 256 colour registers, COLUMNSxROWS $3
# and images up to $4 pixels, or kitty, drawn with software OpenGL in a window of $5 x $6 pixels.
# Sets $program_pid and $window, then waits up to 15 s until the program has the terminal in raw
# mode: keys typed before then would be discarded with the line.
start_pixel_terminal() {
    case "$1" in
        xterm)
            xterm -ti vt340 -xrm 'XTerm*numColorRegisters: 256' -xrm "XTerm*maxGraphicSize: $4" \
                -geometry "$3+0+0" -e "$2" >"$work/terminal.log" 2>&1 &
            ;;
        kitty)
            LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o remember_window_size=no -o "initial_window_width=$5" \
                -o "initial_window_height=$6" -o font_size=11 -o background=#000000 "$2" >"$work/terminal.log" 2>&1 &
            ;;
        *) echo "unknown terminal $1"; exit 2 ;;
    esac
    program_pid=$!
    wait_for_terminal_window "$1"
    for _ in $(seq 150); do
        [ -s "$work/tty" ] && stty -F "$(cat "$work/tty")" -a 2>/dev/null | grep -q -- '-icanon' && return 0
        sleep 0.1
    done
}
