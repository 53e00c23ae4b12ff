# Helpers that read a process of the program under test from /proc, to wait for a state of it
# rather than for a time: what it has read and whether it waits for input.

# The processor time that process $1 has used so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }

# The bytes that process $1 has read so far, from files, pipes, sockets and terminals.
bytes_read() { awk '/^rchar:/ {print $2}' "/proc/$1/io" 2>/dev/null; }

# Waits up to 20 s for process $1 to have read more than $2 bytes (an earlier bytes_read): it has
# taken a key sent to its terminal.
wait_read() {
    for _ in $(seq 200); do
        [ "$(bytes_read "$1")" -gt "$2" ] 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 60 s for process $1 to wait for input: asleep in poll with its processor time
# standing still over three looks 0.2 s apart. Input that had reached it would have woken it.
wait_idle() {
    local last="" still=0 now
    for _ in $(seq 300); do
        now=$(cpu_ticks "$1")
        if grep -q poll "/proc/$1/wchan" 2>/dev/null && [ "$now" = "$last" ]; then
            still=$((still + 1))
            [ "$still" -ge 3 ] && return 0
        else
            still=0
        fi
        last=$now
        sleep 0.2
    done
    return 1
}
