#!/usr/bin/env bash
# A session recorded in a real terminal (a typed and edited file name, A stopped by a key, W in
# both modes) replays natively, from piped keys in another folder, to the same tree file and
# picture; a session ended by Ctrl-C leaves a whole journal that replays.
set -u
binary=$(realpath "$1")
source "$(dirname "$0")/tmux_shell.sh"

mkdir "$work/live" "$work/again" "$work/cut"
open_shell record
type_line "cd live && '$binary' --record ../session.zvj; echo EXIT=\$? > ../status; cd .."
wait_for "Press any key" || fail "no banner"
tm send-keys -t "$pane" ' '
wait_for "(Q)uit" || fail "no menu"
for key in o u g m 5 m; do
    press "$key" || fail "nothing shown for the key $key"
done
tm send-keys -t "$pane" o f
wait_for "Enter the filename" || fail "no file-name prompt"
tm send-keys -t "$pane" -l "tmuxxy"
tm send-keys -t "$pane" BSpace BSpace
tm send-keys -t "$pane" -l "ed"
tm send-keys -t "$pane" Enter
wait_for "You selected 'tmuxed'" || fail "the name was not taken"
press w || fail "nothing shown for W in text mode"
tm send-keys -t "$pane" g
wait_still || fail "the grid did not settle"
shown=$(everything)
tm send-keys -t "$pane" a
wait_changed "$shown" || fail "A showed nothing"
tm send-keys -t "$pane" x
wait_for "(Q)uit" || fail "A did not stop"
tm send-keys -t "$pane" g
wait_still || fail "the grid did not settle after A"
tm send-keys -t "$pane" w
for _ in $(seq 200); do [ -s "$work/live/tmuxed.tga" ] && break; sleep 0.1; done
wait_still || fail "the export did not end"
tm send-keys -t "$pane" q
wait_file status || fail "the recorded run did not end"
grep -q 'EXIT=1' "$work/status" || fail "the recorded run ended with $(cat "$work/status")"
[ -s "$work/live/tmuxed.pt" ] && [ -s "$work/live/tmuxed.tga" ] || fail "the recorded run wrote no tmuxed.pt and .tga"

# The replay ends where Q was pressed, in graphics mode: the piped W writes the same two files.
(cd "$work/again" && printf 'w' | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$binary" --replay ../session.zvj \
    > ../replay.out 2> ../replay.err)
status=$?
[ "$status" = 1 ] || fail "the replay ended with status $status: $(cat "$work/replay.err")"
cmp -s "$work/live/tmuxed.pt" "$work/again/tmuxed.pt" || fail "tmuxed.pt differs after the replay"
cmp -s "$work/live/tmuxed.tga" "$work/again/tmuxed.tga" || fail "tmuxed.tga differs after the replay"

# Ctrl-C in the middle of A: the journal is whole up to the command in flight.
rm -f "$work/status"
type_line "trap : INT; cd cut; '$binary' --record ../cut.zvj; echo EXIT=\$? > ../status; cd ..; trap - INT"
wait_for "Press any key" || fail "no banner (Ctrl-C run)"
press ' ' || fail "no menu (Ctrl-C run)"
press g || fail "G showed nothing (Ctrl-C run)"
shown=$(everything)
tm send-keys -t "$pane" a
wait_changed "$shown" || fail "A showed nothing (Ctrl-C run)"
tm send-keys -t "$pane" C-c
wait_file status || fail "the Ctrl-C run did not end"
grep -q 'EXIT=130' "$work/status" || fail "the Ctrl-C run ended with $(cat "$work/status")"
printf 'q' | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$binary" --replay "$work/cut.zvj" > /dev/null 2> "$work/cut.err"
status=$?
[ "$status" = 1 ] || fail "the journal of the Ctrl-C run does not replay (status $status): $(cat "$work/cut.err")"

[ "$failures" = 0 ] && echo "recorded in tmux, replayed natively: all checks passed"
[ "$failures" = 0 ]
