#!/usr/bin/env bash
# Whole-process export against the limit: the program run with piped keys (start, G, the 34-node tree
# of slot 8 under seed 0, W, quit; no desktop) against a C program generated from the same tree that
# prints the same console text and writes the same two files (tools/export_program.py), its picture
# computed in vectorised loops built for this machine, each image row flushed to the file as the
# program's export does. Each round
# times both with hyperfine, in an order drawn at random; prints the median of the per-round ratios
# of the mean times as "export whole-process-34: N" (program time / C time).
#   tools/export_race.sh ZORVANE [ROUNDS]
set -euo pipefail
program=$(realpath "$1")
rounds=${2:-9}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v hyperfine >/dev/null || { echo "export_race: hyperfine is not installed"; exit 77; }

mkdir -p "$work/program" "$work/c"
printf ' g8wq' > "$work/keys"
(cd "$work/program" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" < "$work/keys" > ../console.txt) || true
grep -q 'Random Seed=0$' "$work/console.txt" || { echo "export_race: the first key was late (seed not 0); run again"; exit 1; }
python3 "$here/export_program.py" "$work/program/OutPut.pt" "$work/console.txt" OutPut.tga OutPut.pt > "$work/export.c"
cc -O3 -march=native -o "$work/export_c" "$work/export.c"
(cd "$work/c" && "$work/export_c" > ../c_console.txt) || true
for file in OutPut.tga OutPut.pt; do
    cmp -s "$work/program/$file" "$work/c/$file" || { echo "export_race: $file differs between the two"; exit 1; }
done
cmp -s "$work/console.txt" "$work/c_console.txt" || { echo "export_race: console text differs"; exit 1; }

# One hyperfine run of a side (through its shell, whose own start it subtracts), without a desktop
# in the environment; prints the mean time in seconds.
time_side() {  # folder command
    (cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER hyperfine -i --warmup 3 --runs 20 \
        --prepare 'rm -f OutPut.tga OutPut.pt' --export-json "$work/side.json" "$2" > /dev/null 2>&1)
    python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$work/side.json"
}
run_program="exec $program < $work/keys > /dev/null"
run_c="exec $work/export_c > /dev/null"
results=""
for round in $(seq "$rounds"); do
    if [ $((RANDOM % 2)) = 0 ]; then
        p=$(time_side "$work/program" "$run_program"); c=$(time_side "$work/c" "$run_c")
    else
        c=$(time_side "$work/c" "$run_c"); p=$(time_side "$work/program" "$run_program")
    fi
    results="$results $p,$c"
done
python3 - $results <<'PY'
import statistics, sys
pairs = [tuple(map(float, pair.split(","))) for pair in sys.argv[1:]]
ratios = sorted(p / c for p, c in pairs)
print(f"export whole-process-34: {statistics.median(ratios):.2f}")
print(f"    {len(pairs)} rounds of 20 runs, ratios {ratios[0]:.2f} to {ratios[-1]:.2f}; mean per run program "
      f"{statistics.median(p for p, _ in pairs) * 1e3:.2f} ms, C {statistics.median(c for _, c in pairs) * 1e3:.2f} ms")
PY
