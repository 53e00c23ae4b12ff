# The tries of the tests that stop A with one key, shared by the terminal and the window. Source it
# after defining, for the display under test:
#   menus         how many times the text menu has been printed so far;
#   start_auto    G and A (fails if A did not start);
#   press_key     one key that is no command;
#   auto_ended    true once A is over (it may read $before, the menus printed before the try);
#   keys_taken    waits until the program has taken every key sent and waits for the next.
# count_stops LABEL runs the tries: after A has run at least a second, one key pressed at a random
# moment must end it within $limit_ms in all tries but one, and leave no key behind (the menu
# follows once). A key that a picture's drawing takes only cuts that picture short, which is the
# miss that the one try allows for.
tries=20
limit_ms=250

now_ms() { echo $(($(date +%s%N) / 1000000)); }

count_stops() {
    local stopped=0 try pressed ended took after
    for try in $(seq "$tries"); do
        before=$(menus)
        start_auto || { fail "try $try: A did not start"; break; }
        # A runs for a while first: the key's random moment within a second is what each try tests.
        sleep "$(printf '1.%03d' $((RANDOM % 1000)))"
        pressed=$(now_ms)
        press_key
        ended=""
        while [ $(($(now_ms) - pressed)) -lt 2000 ]; do
            if auto_ended; then ended=$(now_ms); break; fi
            sleep 0.005
        done
        if [ -z "$ended" ]; then
            # The key cut a picture short; more keys end the loop so that the next try can begin.
            echo "try $try: A still running 2 s after the key"
            for _ in $(seq 50); do
                press_key
                sleep 0.2
                auto_ended && break
            done
            keys_taken || { fail "try $try: the program did not wait for a key after A"; break; }
            continue
        fi
        took=$((ended - pressed))
        # A key left over would have run as a command and printed the menu again.
        keys_taken || { fail "try $try: the program did not wait for a key after A"; break; }
        after=$(menus)
        if [ "$after" -ne $((before + 1)) ]; then
            fail "try $try: the menu was printed $((after - before)) times after A, not once"
        elif [ "$took" -le "$limit_ms" ]; then
            stopped=$((stopped + 1))
        else
            echo "try $try: A ended $took ms after the key"
        fi
    done
    echo "$1: A ended within $limit_ms ms of one key in $stopped of $tries tries"
    [ "$stopped" -ge $((tries - 1)) ] || fail "fewer than $((tries - 1)) of $tries tries"
}
