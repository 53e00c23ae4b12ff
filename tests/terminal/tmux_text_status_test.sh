#!/usr/bin/env bash
# The status line of text mode in an 80 x 24 terminal, run from an interactive shell in tmux: it
# keeps the last two rows while the console scrolls above them, answers each command, and every way
# out (q, Ctrl-Z until fg, SIGTERM, the end of the keys) gives the rows back, with the scroll region
# of the whole screen and nothing of the line left. With standard output a pipe nothing of it is
# written.
set -u
binary=$(realpath "$1")
here=$(dirname "$0")
source "$here/tmux_shell.sh"

rows() { screen | tail -2; }
# The pane's scroll region as tmux keeps it: "0 21" is the console's 22 rows above the line.
region() { tm display -p -t "$pane" '#{scroll_region_upper} #{scroll_region_lower}'; }

wait_rows() {  # pattern, what failed
    for _ in $(seq 100); do
        rows | grep -q -- "$1" && return 0
        sleep 0.1
    done
    fail "$2: the last rows do not show '$1'"
    return 1
}

# The rows given back: the whole screen scrolls, and no part of the line is left on it.
check_given_back() {
    [ "$(region)" = "0 23" ] || fail "$1: the scroll region is $(region), not the whole screen"
    screen | grep -q "G graphics" && fail "$1: the status line is still on the screen"
    type_line "clear; seq 40"
    wait_for '^40$' || fail "$1: the shell did not run"
    [ "$(screen | tail -2 | head -1)" = 40 ] || fail "$1: the shell's output stops above the last rows"
}

run_line() {  # pane, command line
    open_shell "$1" 80 24
    type_line "stty -a > before; $2; echo EXIT=\$? > status"
}
start_program() {  # pane, command line
    run_line "$@"
    wait_for "Press any key" || fail "no banner"
}

start_program keys "'$binary'"
tm send-keys -t "$pane" ' '
wait_rows 'tree 1  grey  random  |  O U G: M breeds  Q quit  G graphics  W write' "at the menu"
[ "$(region)" = "0 21" ] || fail "the console's scroll region is $(region), not the rows above the line"
tm send-keys -t "$pane" 5
wait_rows 'Tree 5 selected' "after 5"
tm send-keys -t "$pane" o u g
wait_rows 'tree 5  grey  breed' "after the mutation type"
tm send-keys -t "$pane" m
# Two lines: the message and the keys do not fit on one of 80 columns.
wait_rows 'look.* like it' "after M"
rows | head -1 | grep -q '8 mutants of tree 5 bred; \(none\|[0-8]\) looks\? like it' ||
    fail "the first row does not name the breeding: $(rows | head -1)"
rows | tail -1 | grep -q 'M breeds  Q quit  G graphics  W write' || fail "the keys are not on the last row"
tm send-keys -t "$pane" w
wait_rows 'Wrote OutPut.pt' "after W"
# The menus printed since have scrolled the console; the line stays below them.
screen | head -22 | grep -q "(Q)uit" || fail "the console's menu is not above the line"
[ "$(screen | sed -n 22p)" = "" ] || fail "the console's last row is not the blank after the menu"
tm send-keys -t "$pane" g
wait_format '#{alternate_on}' 1 || fail "G did not show the alternate screen"
[ "$(region)" = "0 23" ] || fail "graphics mode: the scroll region is $(region), not the whole screen"
tm send-keys -t "$pane" t
wait_rows 'tree 5  grey  breed  |  M breeds  Q quit  G graphics  W write' "back in text mode"
[ "$(region)" = "0 21" ] || fail "back in text mode: the scroll region is $(region)"

tm send-keys -t "$pane" C-z
wait_for "Stopped" || fail "Ctrl-Z did not stop the program"
check_given_back "suspended"
type_line fg
wait_rows 'Q quit  G graphics  W write' "after fg"
[ "$(region)" = "0 21" ] || fail "after fg the scroll region is $(region)"
tm send-keys -t "$pane" 3
wait_rows 'Tree 3 selected' "after fg, 3"
tm send-keys -t "$pane" q
wait_file status || fail "the program did not end after q"
grep -q 'EXIT=1' "$work/status" || fail "exit status was not 1: $(cat "$work/status")"
check_given_back "after q"
check_terminal_as_before "after q"

start_program signal "'$binary'"
tm send-keys -t "$pane" ' '
wait_rows 'Q quit  G graphics  W write' "at the menu"
# The program is the only child of the pane's shell.
program=$(pgrep -P "$(tm display -p -t "$pane" '#{pane_pid}')")
kill -TERM "$program"
wait_file status || fail "SIGTERM did not end the program"
check_given_back "after SIGTERM"
check_terminal_as_before "after SIGTERM"

# Keys from a pipe and the line on the terminal: the end of the keys ends the program.
run_line input "printf ' 5' | '$binary'"
wait_file status || fail "the end of the keys did not end the program"
check_given_back "at the end of the keys"

# Standard output a pipe: no byte of the line, nor of its region, is written.
open_shell piped 80 24
type_line "printf ' 5ougmwq' | '$binary' | od -c > piped.od; echo done > status"
wait_file status || fail "the piped run did not end"
grep -q '033' "$work/piped.od" && fail "the piped output holds escape sequences"
grep -q 'R   a   n   d   o   m' "$work/piped.od" || fail "the piped output is not the program's console"

if [ "$failures" -eq 0 ]; then echo "text-mode status line: passed"; fi
exit $((failures > 0))
