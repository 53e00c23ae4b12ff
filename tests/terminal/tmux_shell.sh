# Helpers for the tmux tests that drive the program from an interactive shell, as a user types it:
# job control (Ctrl-Z, fg), pipes and limits then work as in a real terminal. Source it with the
# program's path in $binary; it makes $work and removes it at the end.
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$(dirname "${BASH_SOURCE[0]}")/../support/process_waits.sh"

work=$(mktemp -d)
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0
# A failure names the pane and shows the end of what it showed.
fail() {
    echo "FAIL: $pane: $*"
    failures=$((failures + 1))
    screen | grep -v '^ *$' | tail -4 | cut -c1-100 | sed 's/^/    | /'
}

tm() { tmux -S "$socket" "$@"; }
screen() { tm capture-pane -t "$pane" -p 2>/dev/null; }

# Waits up to $2 tenths of a second (default 200: a loaded machine can be slow) for the pane to show
# text matching a pattern.
wait_for() {
    for _ in $(seq "${2:-200}"); do
        screen | grep -q -- "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 20 s for a tmux format (#{alternate_on}, say) to have a value.
wait_format() {
    for _ in $(seq 200); do
        [ "$(tm display -p -t "$pane" "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# A new pane with an interactive shell in $work, without the desktop, so the terminal display is used;
# 100 x 30 cells unless columns and rows follow the name.
open_shell() {
    pane=$1
    rm -f "$work/status"
    tm new-session -d -s "$pane" -x "${2:-100}" -y "${3:-30}" \
        "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER PS1='ready\$ ' bash --norc --noprofile -i"
    wait_for 'ready\$' || fail "no shell prompt"
}

# Waits up to 10 s for the pane to stay the same for half a second, as when a drawing has ended: a
# key sent while a picture is still drawn (slow builds) would only cut it short.
wait_still() {
    local before after
    before=$(tm capture-pane -t "$pane" -p -e)
    for _ in $(seq 20); do
        sleep 0.5
        after=$(tm capture-pane -t "$pane" -p -e)
        [ "$after" = "$before" ] && return 0
        before=$after
    done
    return 1
}

# The pane's text with its colours and the lines scrolled off its top, so that any output changes it.
everything() { tm capture-pane -t "$pane" -p -e -S - 2>/dev/null; }

# Waits up to 20 s for the pane to show something other than $1 (an earlier `everything`): the
# program has written again, as after a key or a resize.
wait_changed() { wait_until 200 0.1 shows_other_than "$1"; }
shows_other_than() { [ "$(everything)" != "$1" ]; }

# Waits up to 20 s for the pane to stay the same for 0.3 s, as when the program has written all it
# writes for a key and waits for the next.
wait_settled() { wait_steady 200 0.1 3 everything; }

# Sends keys (as tmux send-keys takes them) and waits until the program has handled them: the pane
# changes, then settles. Every key of the text menus writes something (an unknown one the menu again).
press() {
    local before
    before=$(everything)
    tm send-keys -t "$pane" "$@"
    wait_changed "$before" && wait_settled
}

# The bytes typed into the pane that no process has read yet.
unread_input() {
    python3 - "$(tm display -p -t "$pane" '#{pane_tty}')" <<'PY'
import fcntl, os, struct, sys, termios
terminal = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(terminal, termios.FIONREAD, b"\0" * 4))[0])
PY
}

# Waits up to 20 s for the pane's process $1 to have read every key sent to the pane, and then up
# to 60 s for it to wait for input (wait_idle).
wait_keys_taken() {
    for _ in $(seq 200); do
        [ "$(unread_input)" = 0 ] && { wait_idle "$1"; return; }
        sleep 0.1
    done
    return 1
}

# Types a command line into the shell.
type_line() { tm send-keys -t "$pane" -l "$1" && tm send-keys -t "$pane" Enter; }

# Waits up to 20 s for a file that a command line writes when the program has ended.
wait_file() {
    for _ in $(seq 200); do [ -s "$work/$1" ] && return 0; sleep 0.1; done
    return 1
}

# A new pane running a script (given as text) in a plain non-interactive shell, which leaves the
# terminal's settings alone, so that they show what the program did. In the script, `program` runs
# the program as a shell with job control would, as the terminal's foreground process group of its
# own (so that SIGTSTP can stop it), with its process id written to the file pid. The pane stays
# for a minute after the script (sleep 60), so that its terminal can still be read.
open_plain() {
    pane=$1
    rm -f "$work/status"
    cat > "$work/$pane.sh" <<SCRIPT
program() {
    python3 -c 'import os, signal, sys
os.setpgid(0, 0)
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
os.tcsetpgrp(0, os.getpgrp())
signal.signal(signal.SIGTTOU, signal.SIG_DFL)
open("pid", "w").write(str(os.getpid()))
os.execv(sys.argv[1], sys.argv[1:])' '$binary'
}
$2
SCRIPT
    tm new-session -d -s "$pane" -x 100 -y 30 \
        "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER sh '$work/$pane.sh'; sleep 60"
}

# The pane's terminal settings, read from outside it.
pane_stty() { stty -a -F "$(tm display -p -t "$pane" '#{pane_tty}')"; }

# Waits up to 20 s for the pane's terminal to be $1 columns by $2 rows: tmux passes a new size on
# to the terminal, and so to the program, some time after it has taken it itself.
wait_size() {
    for _ in $(seq 200); do
        pane_stty | grep -q "rows $2; columns $1;" && return 0
        sleep 0.1
    done
    return 1
}

# The terminal as the shell left it before the program started, read from outside the pane.
check_settings_as_before() {
    pane_stty > "$work/now"
    cmp -s "$work/before" "$work/now" || fail "$1: stty settings differ from before the program"
    [ "$(tm display -p -t "$pane" '#{alternate_on}')" = 0 ] || fail "$1: still on the alternate screen"
    [ "$(tm display -p -t "$pane" '#{cursor_flag}')" = 1 ] || fail "$1: cursor hidden"
}

# The terminal as the shell left it before the program started, read by a command typed into it.
check_terminal_as_before() {
    type_line "stty -a > '$work/now'"
    wait_file now || fail "$1: stty gave nothing"
    cmp -s "$work/before" "$work/now" || fail "$1: stty settings differ from before the program"
    rm -f "$work/now"
    [ "$(tm display -p -t "$pane" '#{alternate_on}')" = 0 ] || fail "$1: still on the alternate screen"
    [ "$(tm display -p -t "$pane" '#{cursor_flag}')" = 1 ] || fail "$1: cursor hidden"
}
