#!/usr/bin/env bash
# The automatic loop A in a tmux pane, stopped by one key: after A has run at least a second, one key
# pressed at a random moment must end it within 250 ms in at least 19 of 20 tries, and leave no key
# behind (the text menu follows once and waits). A key that a picture's drawing takes only cuts that
# picture short, which is the miss that the one try in twenty allows for.
set -u
binary=$(realpath "$1")
here=$(dirname "$0")
source "$here/tmux_shell.sh"
tries=20
limit_ms=250

now_ms() { echo $(($(date +%s%N) / 1000000)); }
menus() { tm capture-pane -t "$pane" -p -S - | grep -c "Text Menu"; }

pane=auto
tm new-session -d -s "$pane" -x 100 -y 30 \
    "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '$binary'; sleep 60"
wait_for "Press any key" || fail "no banner"
tm send-keys -t "$pane" ' '
wait_for "(Q)uit" || fail "no menu"

stopped=0
for try in $(seq "$tries"); do
    before=$(menus)
    tm send-keys -t "$pane" g a
    wait_format '#{alternate_on}' 1 || { fail "try $try: A did not start"; break; }
    sleep "$(printf '1.%03d' $((RANDOM % 1000)))"
    pressed=$(now_ms)
    tm send-keys -t "$pane" x
    ended=""
    while [ $(($(now_ms) - pressed)) -lt 2000 ]; do
        if [ "$(tm display -p -t "$pane" '#{alternate_on}')" = 0 ]; then ended=$(now_ms); break; fi
    done
    if [ -z "$ended" ]; then
        # The key cut a picture short; more keys end the loop so that the next try can begin.
        echo "try $try: A still running 2 s after the key"
        for _ in $(seq 50); do
            tm send-keys -t "$pane" x
            sleep 0.2
            [ "$(tm display -p -t "$pane" '#{alternate_on}')" = 0 ] && break
        done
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
echo "terminal: A ended within $limit_ms ms of one key in $stopped of $tries tries"
[ "$stopped" -ge $((tries - 1)) ] || fail "fewer than $((tries - 1)) of $tries tries"
tm send-keys -t "$pane" q

if [ "$failures" -eq 0 ]; then echo "stopping A in the terminal: passed"; fi
exit $((failures > 0))
