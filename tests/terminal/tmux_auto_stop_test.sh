#!/usr/bin/env bash
# The automatic loop A in a tmux pane, stopped by one key: after A has run at least a second, one key
# pressed at a random moment must end it within 250 ms in at least 19 of 20 tries, and leave no key
# behind (the text menu follows once and waits).
set -u
binary=$(realpath "$1")
here=$(dirname "$0")
source "$here/tmux_shell.sh"
source "$here/../support/stop_auto_tries.sh"

menus() { tm capture-pane -t "$pane" -p -S - | grep -c "Text Menu"; }

pane=auto
# The pane stays after the program (sleep 60) until the test ends its server.
tm new-session -d -s "$pane" -x 100 -y 30 \
    "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '$binary'; sleep 60"
wait_for "Press any key" || fail "no banner"
tm send-keys -t "$pane" ' '
wait_for "(Q)uit" || fail "no menu"

start_auto() {
    tm send-keys -t "$pane" g a
    wait_format '#{alternate_on}' 1
}
press_key() { tm send-keys -t "$pane" x; }
auto_ended() { [ "$(tm display -p -t "$pane" '#{alternate_on}')" = 0 ]; }
program=$(pgrep -P "$(tm display -p -t "$pane" '#{pane_pid}')" | head -1)
keys_taken() { wait_keys_taken "$program"; }
count_stops terminal
tm send-keys -t "$pane" q

if [ "$failures" -eq 0 ]; then echo "stopping A in the terminal: passed"; fi
exit $((failures > 0))
