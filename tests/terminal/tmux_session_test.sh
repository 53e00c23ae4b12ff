#!/usr/bin/env bash
# Runs the real program in a tmux pane as a user would: graphics in the terminal, then back to text,
# quit and Ctrl-C, each time checking that the terminal is left as it was found.
set -u
binary=$1
source "$(dirname "$0")/tmux_shell.sh"
# This test's messages name their pane themselves.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A new pane running the program, with a title of its own; the shell around it survives Ctrl-C,
# records the settings and keeps the pane for a minute after the program (sleep 60).
title=zorvane-pane
start() {
    pane=$1
    rm -f "$work/before" "$work/after" "$work/status"
    tm new-session -d -s "$pane" -x 100 -y 30 \
        "trap : INT; unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; cd '$work'; printf '\\033]2;$title\\033\\\\'; stty -a > before; '$binary'; echo EXIT=\$? > status; stty -a > after; sleep 60"
    wait_for "Press any key" || fail "$pane: no banner"
}

# Past the banner into graphics mode, then the key that draws (p for the grid, a to evolve).
to_pictures() {
    tm send-keys -t "$pane" ' '
    wait_for "(Q)uit" || fail "$pane: no menu"
    tm send-keys -t "$pane" g
    wait_format '#{alternate_on}' 1 || fail "$pane: G did not enter graphics mode"
    tm send-keys -t "$pane" "$1"
    wait_for '▀' || fail "$pane: no picture cells"
}

check_restored() {
    for _ in $(seq 100); do [ -s "$work/after" ] && break; sleep 0.1; done
    cmp -s "$work/before" "$work/after" || fail "$pane: stty settings differ after the run"
    [ "$(tm display -p -t "$pane" '#{alternate_on}')" = 0 ] || fail "$pane: still on the alternate screen"
    [ "$(tm display -p -t "$pane" '#{cursor_flag}')" = 1 ] || fail "$pane: cursor hidden"
    # tmux takes any APC string (such as a kitty graphics query) for the pane's title.
    local now
    now=$(tm display -p -t "$pane" '#{pane_title}')
    [ "$now" = "$title" ] || fail "$pane: the pane title became '$now' (was '$title')"
}

# The options menu is on screen while it waits for its key.
start options
tm send-keys -t "$pane" ' '
wait_for "(Q)uit" || fail "no menu"
tm send-keys -t "$pane" o
wait_for "m(U)tate type" || fail "the options menu is not shown while it waits"
tm send-keys -t "$pane" u
wait_for "(G)enerate 8 mutations" || fail "the mutation-type menu is not shown while it waits"
tm send-keys -t "$pane" x q
check_restored

# Graphics, the grid, back to text, quit.
start quit
to_pictures p
# T must reach the command loop, not cut the grid short (slow builds are still drawing it).
wait_still || fail "the grid is still being drawn"
tm capture-pane -t "$pane" -p -e | grep -q -E '\[(38;5;[0-9]+|38;2;[0-9;]+)m' || fail "no colours in the picture"
[ "$(tm display -p -t "$pane" '#{alternate_on}')" = 1 ] || fail "graphics not on the alternate screen"
tm send-keys -t "$pane" t
wait_for "Text Menu" || fail "no menu after T"
tm send-keys -t "$pane" q
wait_for "Thanks for using" || fail "no farewell"
check_restored
grep -q 'EXIT=1' "$work/status" || fail "exit status was not 1"

# Ctrl-C while the pictures are on the alternate screen.
start interrupted
to_pictures p
tm send-keys -t "$pane" C-c
check_restored

# A resize while drawing, then quit as usual.
start resized
to_pictures a
# Each resize is taken once the pane's terminal has the new size and the program has drawn again.
resize() {
    tm resize-window -t "$pane" -x "$1" -y "$2"
    wait_size "$1" "$2" || fail "the terminal did not become $1 x $2"
    local shown
    shown=$(everything)
    wait_changed "$shown" || fail "nothing drawn after the resize to $1 x $2"
}
resize 60 20
resize 100 30  # Back to the size stty saw at start.
tm capture-pane -t "$pane" -p | grep -q '▀' || fail "no picture after the resize"
# A key typed while a picture is drawn only cuts that picture short; a few in a row end the loop.
tm send-keys -t "$pane" xxxxxxxxxxxxxxxxxxxx
wait_for "Text Menu" || fail "no menu after the automatic loop"
tm send-keys -t "$pane" q
check_restored
grep -q 'EXIT=1' "$work/status" || fail "resized: exit status was not 1"

# Ended by each signal that ends a program, from outside, while the pictures are on the alternate
# screen: the terminal is put back once (one switch back to the main screen in what the program
# wrote), and the program still ends by that signal.
for signal in TERM HUP INT QUIT PIPE USR1 USR2 ALRM VTALRM; do
    start "signal-$signal"
    tm pipe-pane -t "$pane" -O "cat > '$work/$pane.bytes'"
    to_pictures p
    wait_still || fail "$pane: the grid is still being drawn"
    pkill "-$signal" -P "$(tm display -p -t "$pane" '#{pane_pid}')" || fail "$pane: no program to signal"
    check_restored
    expected="EXIT=$((128 + $(kill -l "$signal")))"
    grep -q "$expected" "$work/status" || fail "$pane: $(cat "$work/status"), not $expected"
    tm pipe-pane -t "$pane"
    leaves=$(grep -a -o $'\e\[?1049l' "$work/$pane.bytes" | wc -l)
    [ "$leaves" -eq 1 ] || fail "$pane: the main screen was restored $leaves times, not once"
done

if [ "$failures" -eq 0 ]; then echo "terminal session: passed"; fi
exit $((failures > 0))
