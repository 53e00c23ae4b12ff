# Helpers that wait for a state rather than for a time: two loops that any test's looks can use,
# and looks that read a process of the program under test from /proc (what it has read and whether
# it waits for input).

# Waits for the command in the arguments after the first two to succeed, trying it up to $1 times
# $2 s apart.
wait_until() {
    local tries=$1 pause=$2
    shift 2
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep "$pause"
    done
    return 1
}

# Waits for the command in the arguments after the first three to print the same text on $3 more
# looks in a row, looking up to $1 times $2 s apart. A look whose command fails matches none, so
# the count starts again after it.
wait_steady() {
    local looks=$1 pause=$2 needed=$3 last="" now still=0 look
    shift 3
    for look in $(seq "$looks"); do
        now=$("$@") || now="failed look $look"
        if [ "$now" = "$last" ]; then
            still=$((still + 1))
            [ "$still" -ge "$needed" ] && return 0
        else
            still=0
        fi
        last=$now
        sleep "$pause"
    done
    return 1
}

# The processor time that process $1 has used so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }

# The bytes that process $1 has read so far, from files, pipes, sockets and terminals.
bytes_read() { awk '/^rchar:/ {print $2}' "/proc/$1/io" 2>/dev/null; }

# Waits up to 20 s for process $1 to have read more than $2 bytes (an earlier bytes_read): it has
# taken a key sent to its terminal.
wait_read() { wait_until 200 0.1 read_more_than "$1" "$2"; }
read_more_than() { [ "$(bytes_read "$1")" -gt "$2" ] 2>/dev/null; }

# Waits up to 60 s for process $1 to wait for input: asleep in poll with its processor time
# standing still over three looks 0.2 s apart. Input that had reached it would have woken it.
wait_idle() { wait_steady 300 0.2 3 idle_look "$1"; }
# Process $1's processor time while it is asleep in poll; fails while it is not.
idle_look() { grep -q poll "/proc/$1/wchan" 2>/dev/null && cpu_ticks "$1"; }
