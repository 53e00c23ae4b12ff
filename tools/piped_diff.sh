#!/usr/bin/env bash
# Runs two builds of the program on the same random piped key streams and reports every stream for
# which their console output, exit status or written files differ. A change that must not alter
# behaviour is checked against a build from before it:
#   tools/piped_diff.sh OLD_BINARY NEW_BINARY [COUNT] [FIRST_STREAM]
# The streams hold no R or r at all: R in the command loop reseeds from the clock, which makes a run
# depend on timing, and a menu answer can land in the command loop once a stream leaves a menu early.
# A run whose start-up seed differs between the two (a slow first key) is retried.
set -uo pipefail

old=$(realpath "$1")
new=$(realpath "$2")
count=${3:-200}
first=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One stream per number: command keys in both cases, digits, menu sequences with their answers,
# typed file names, some odd bytes; about one in twenty streams is long.
make_stream() {
    python3 - "$1" <<'PY'
import random, sys
rng = random.Random(int(sys.argv[1]))
commands = list("123456789mMnNqdDgGoOwWaApPtT \n\x1b") + ["\x00H", "\x00P"]
tokens = []
length = rng.randint(5, 40) if rng.random() > 0.05 else rng.randint(100, 400)
for _ in range(length):
    roll = rng.random()
    if roll < 0.60:
        token = rng.choice(commands)
        if token in "qQ" and rng.random() < 0.8:
            continue
        tokens.append(token)
    elif roll < 0.70:
        tokens.append("o" + rng.choice("pP") + rng.choice("gG4x"))
    elif roll < 0.80:
        tokens.append("o" + rng.choice("uU") + rng.choice("pPaAsSgGx"))
    elif roll < 0.88:
        name = "".join(rng.choice("abcXYZ019_.-") for _ in range(rng.randint(1, 12)))
        if rng.random() < 0.1:
            name = "n" * rng.randint(230, 260)
        tokens.append("o" + rng.choice("fF") + rng.choice(["", "\n", "  "]) + name + rng.choice(["\n", " mode\n"]))
    elif roll < 0.95:
        tokens.append(rng.choice(["gpw", "gdw", "gpa", "gdat", "gmp", "gwwt"]))
    else:
        tokens.append(bytes([rng.choice([b for b in range(256) if b not in b"rR"])]).decode("latin-1"))
stream = "".join(tokens).replace("r", "").replace("R", "")
sys.stdout.buffer.write(b" " + stream.encode("latin-1"))
PY
}

run_one() {  # binary folder keys
    mkdir -p "$2"
    (cd "$2" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$1" < "$3" > ../"$(basename "$2")".out 2>&1)
    echo "status $?" >> "$2".out
}

seed_of() { grep -a -m1 -o 'Random Seed=[0-9]*' "$1"; }

compare_stream() {  # number
    local n=$1 dir="$work/$1" try
    for try in 1 2 3; do
        rm -rf "$dir" && mkdir -p "$dir"
        make_stream "$n" > "$dir/keys"
        run_one "$old" "$dir/old" "$dir/keys"
        run_one "$new" "$dir/new" "$dir/keys"
        [ "$(seed_of "$dir/old.out")" = "$(seed_of "$dir/new.out")" ] && break
    done
    if ! cmp -s "$dir/old.out" "$dir/new.out" || ! diff -r -q "$dir/old" "$dir/new" > /dev/null; then
        echo "stream $n differs (keys: $(od -An -c "$dir/keys" | tr -s ' ' | head -c 300))"
        diff -r -q "$dir/old" "$dir/new" | head -5
        cmp "$dir/old.out" "$dir/new.out" | head -1
        return 1
    fi
    rm -rf "$dir"
}

export -f make_stream run_one seed_of compare_stream
export old new work
failures=$(seq "$first" $((first + count - 1)) | xargs -P "$(nproc)" -I{} bash -c 'compare_stream {}' | tee /dev/stderr | grep -c '^stream ')
echo "piped_diff: $count streams, $failures differ"
[ "$failures" -eq 0 ]
