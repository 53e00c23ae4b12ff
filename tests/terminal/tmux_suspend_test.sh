#!/usr/bin/env bash
# Suspend and resume (Ctrl-Z, fg) in text mode, in graphics mode and during the automatic loop, and
# the ways out through SIGPIPE and a file-size limit, run from an interactive shell in tmux. Each time
# the terminal must be as the shell had it while the program is stopped or gone, and after fg single
# keys must act at once without being echoed.
set -u
binary=$(realpath "$1")
here=$(dirname "$0")
source "$here/tmux_shell.sh"

# Starts the program from the shell, past its banner to the text menu.
run_program() {
    open_shell "$1"
    type_line "stty -a > before; '$binary'; echo EXIT=\$? > status"
    wait_for "Press any key" || fail "no banner"
    tm send-keys -t "$pane" ' '
    wait_for "(Q)uit" || fail "no menu"
}

# After fg, waits for the program to be the pane's foreground process again, with the terminal in
# raw mode without echo: a key sent before then would be read as a line.
suspend() {
    tm send-keys -t "$pane" C-z
    wait_for "Stopped" || fail "$1: Ctrl-Z did not stop the program"
    check_terminal_as_before "$1: suspended"
    type_line fg
    wait_format '#{pane_current_command}' "$(basename "$binary")" || fail "$1: fg did not bring the program back"
    for _ in $(seq 200); do
        pane_stty | grep -q -- '-icanon' && pane_stty | grep -q -- '-echo ' && return 0
        sleep 0.1
    done
    fail "$1: not back in raw mode after fg"
}

quit_and_check() {
    tm send-keys -t "$pane" q
    wait_file status || fail "the program did not end after q"
    grep -q 'EXIT=1' "$work/status" 2>/dev/null || fail "exit status was not 1: $(cat "$work/status" 2>/dev/null)"
    check_terminal_as_before "after the run"
}

menus() { screen | grep -c "m(U)tate type"; }

# Text mode: after fg, o opens the options menu without Enter, and an unknown key is not echoed.
run_program text
suspend "text mode"
before=$(menus)
tm send-keys -t "$pane" o
for _ in $(seq 50); do [ "$(menus)" -gt "$before" ] && break; sleep 0.1; done
[ "$(menus)" -gt "$before" ] || fail "after fg, o did not act without Enter"
press x || fail "x showed nothing"
wait_for "Text Menu" || fail "no menu"
# An unknown key shows the menu again, so the screen tells when z has been read.
press z || fail "z showed nothing"
screen | grep -q -x 'z' && fail "after fg, a key was echoed"
quit_and_check

# Graphics mode: the last row is the status line, which on 100 columns lets the options give way
# to the keys that export, return and quit; after fg the picture comes back on the alternate screen,
# and t acts at once.
run_program graphics
tm send-keys -t "$pane" g
wait_for 'Graphics  tree 1  |  Press P for the grid or D for the full picture  |  W export  T text  Q quit' ||
    fail "right after G the status line does not ask for P or D"
tm send-keys -t "$pane" p
wait_for '▀' || fail "no picture"
wait_for 'Grid  tree 1  grey  random  |  P' || fail "no status line for the grid"
[ "$(screen | tail -1 | cut -c1-4)" = Grid ] || fail "the status line is not the last row"
wait_still || fail "graphics: the grid is still being drawn"
suspend "graphics mode"
wait_format '#{alternate_on}' 1 || fail "fg did not return to the alternate screen"
wait_for '▀' || fail "the picture was not drawn again after fg"
wait_still || fail "graphics: the picture is still being drawn after fg"
tm send-keys -t "$pane" t
wait_for "Text Menu" || fail "after fg, t did not act without Enter"
quit_and_check

# During A: it goes on drawing after fg, and a key stops it.
run_program auto
tm send-keys -t "$pane" g a
wait_for '▀' || fail "no picture"
shown=$(everything)
wait_changed "$shown" || fail "A does not go on drawing"
suspend "automatic loop"
wait_format '#{alternate_on}' 1 || fail "fg did not return to the alternate screen"
wait_for '▀' || fail "no picture after fg"
# One key ends A, unless a drawing took it (the rare miss that tmux_auto_stop_test.sh measures).
for _ in 1 2 3; do
    tm send-keys -t "$pane" x
    for _ in $(seq 15); do [ "$(tm display -p -t "$pane" '#{alternate_on}')" = 0 ] && break 2; sleep 0.1; done
done
[ "$(tm display -p -t "$pane" '#{alternate_on}')" = 0 ] || fail "after fg, single keys did not end A"
quit_and_check

# Stopped and continued from outside, in a shell without job control, which leaves the terminal's
# settings alone: while stopped they are the ones from before; once continued, raw mode is back.
open_plain outside 'stty -a > before; program; echo EXIT=$? > status'
wait_for "Press any key" || fail "no banner"
tm send-keys -t "$pane" ' '
wait_for "(Q)uit" || fail "no menu"
tm send-keys -t "$pane" g p
wait_for '▀' || fail "no picture"
wait_still || fail "outside: the grid is still being drawn"
program=$(cat "$work/pid")
kill -TSTP "$program"
for _ in $(seq 50); do [ "$(ps -o state= -p "$program" 2>/dev/null)" = T ] && break; sleep 0.1; done
[ "$(ps -o state= -p "$program" 2>/dev/null)" = T ] || fail "SIGTSTP did not stop the program"
check_settings_as_before "stopped"
kill -CONT "$program"
wait_format '#{alternate_on}' 1 || fail "not back on the alternate screen"
pane_stty | grep -q -- '-icanon' || fail "not back in raw mode"
pane_stty | grep -q -- '-echo ' || fail "echo is on again"
wait_still || fail "outside: the picture is still being drawn after SIGCONT"
tm send-keys -t "$pane" q
wait_file status || fail "the program did not end after q"
check_settings_as_before "after the run"

# Standard output a pipe that closes: SIGPIPE ends the program with the terminal put back.
open_plain pipe 'stty -a > before; program | head -c 10 > head.out; echo done > status'
# Its banner went to head; a key makes it write again. Raw mode drops a key typed before it starts,
# so the key is sent once the terminal is in raw mode, unless the banner's write has ended it.
for _ in $(seq 200); do
    [ -s "$work/status" ] && break
    pane_stty | grep -q -- '-icanon' && { tm send-keys -t "$pane" ' '; break; }
    sleep 0.1
done
wait_file status || fail "the program did not end when its output closed"
check_settings_as_before "after SIGPIPE"

# A file-size limit during W: the image is not written at all (no part of it, no temporary file),
# the status line says why, the tree file is written and the program goes on.
open_shell limit
type_line "stty -a > before; (ulimit -f 64; '$binary'); echo EXIT=\$? > status"
wait_for "Press any key" || fail "no banner"
tm send-keys -t "$pane" ' '
wait_for "(Q)uit" || fail "no menu"
tm send-keys -t "$pane" g w
wait_for "Could not write OutPut.tga: File too large; wrote OutPut.pt" || fail "the status line does not say why"
tm send-keys -t "$pane" t
wait_for "Text Menu" || fail "the program did not go on after W"
quit_and_check
[ -e "$work/OutPut.tga" ] && fail "a part of the image was left: $(stat -c %s "$work/OutPut.tga") bytes"
ls -a "$work" | grep -q '^\.OutPut' && fail "a temporary file was left: $(ls -a "$work" | grep '^\.OutPut')"
grep -q '^\[Tree1\]' "$work/OutPut.pt" 2>/dev/null || fail "no tree file after the refused image"

if [ "$failures" -eq 0 ]; then echo "suspend and signals: passed"; fi
exit $((failures > 0))
