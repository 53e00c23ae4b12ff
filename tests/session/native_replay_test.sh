#!/usr/bin/env bash
# --record and --replay on piped keys: a recorded session replayed in another folder and bred on
# live writes the same tree and picture as the recording did at the same point; a journal recorded
# on from a replay with nothing added is the same journal, byte for byte; journals that cannot be
# trusted end the program with status 2 and a message naming the place.
#   native_replay_test.sh BINARY
set -u
binary=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$binary" "$@" 2> "$work/err.txt"; }

# The recorded session: breeds in text mode, names the file, writes the tree, then in graphics mode
# (whose first drawing takes the x waiting) the picture and the tree; the input ends.
mkdir recorded replayed again
(cd recorded && printf ' ougm5mofbred\nwgxw' | run --record ../session.zvj > "$work/out.txt")
status=$?
[ "$status" = 1 ] || fail "the recorded run ended with status $status"
[ -s recorded/bred.pt ] && [ -s recorded/bred.tga ] || fail "the recorded run wrote no bred.pt and bred.tga"
head -c 4 session.zvj | grep -q ZVSJ || fail "session.zvj is not a journal"

# Replayed, the files it wrote are not written again; the W typed live writes them as they were.
(cd replayed && printf '' | run --replay ../session.zvj > "$work/out.txt")
status=$?
[ "$status" = 1 ] || fail "the replay ended with status $status: $(cat err.txt)"
[ -z "$(ls replayed)" ] || fail "the replay wrote files again: $(ls replayed)"
(cd again && printf 'w' | run --replay ../session.zvj > "$work/out.txt")
cmp -s recorded/bred.pt again/bred.pt || fail "bred.pt differs after the replay"
cmp -s recorded/bred.tga again/bred.tga || fail "bred.tga differs after the replay"

# Recorded on from a replay, with nothing more: the same journal.
(cd replayed && printf '' | run --replay ../session.zvj --record ../again.zvj > /dev/null)
cmp -s session.zvj again.zvj || fail "a journal recorded on from its replay differs from it"

# Journals that cannot be trusted.
size=$(stat -c %s session.zvj)
head -c $((size - 3)) session.zvj > cut.zvj
cp session.zvj changed.zvj
printf 'X' | dd of=changed.zvj bs=1 seek=$((size - 8)) conv=notrunc 2> /dev/null
printf 'not a journal' > other.zvj
for journal in cut changed other missing; do
    printf 'q' | run --replay "$journal.zvj" > out.txt
    status=$?
    [ "$status" = 2 ] || fail "$journal.zvj: status $status, not 2"
    grep -q "^zorvane: $journal.zvj: " err.txt || fail "$journal.zvj: the message does not name the file: $(cat err.txt)"
    [ ! -s out.txt ] || fail "$journal.zvj: the program started"
done
grep -q "byte" <(printf 'q' | run --replay cut.zvj; cat err.txt) || fail "cut.zvj: the message names no byte"
printf 'q' | run --replay > /dev/null
status=$?
[ "$status" = 2 ] || fail "--replay without a file: status $status"
grep -q -- "--replay needs a file name" err.txt || fail "--replay without a file: $(cat err.txt)"

# Without the options nothing is recorded.
(cd recorded && rm -f ./*.zvj && printf ' q' | run > /dev/null; [ -z "$(ls ./*.zvj 2> /dev/null)" ]) || fail "a journal without --record"

[ "$failures" = 0 ] && echo "native replay: all checks passed"
[ "$failures" = 0 ]
