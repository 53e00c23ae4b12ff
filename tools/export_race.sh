#!/usr/bin/env bash
# Whole-process export against the limit: the program run with piped keys (start, G, the 34-node tree
# of slot 8 under seed 0, W, quit; no desktop) against a C program generated from the same tree that
# prints the same console text and writes the same two files (tools/export_program.py), its picture
# computed in vectorised loops built for this machine, each image row flushed to the file as the
# program's export does. Each side is timed from its start to its exit (tools/process_race.c), in
# pairs of runs whose order is drawn at random; prints the median of the per-pair ratios as
# "export whole-process-34: N" (program time / C time).
#   tools/export_race.sh ZORVANE [PAIRS]
set -euo pipefail
program=$(realpath "$1")
pairs=${2:-300}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

# The two sides timed by process_race.c, started directly, without a desktop in the environment.
cc -O2 -o "$work/process_race" "$here/process_race.c"
result=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$work/process_race" "$pairs" 1 \
    "$work/program" "$work/keys" "$program" "$work/c" /dev/null "$work/export_c" OutPut.tga OutPut.pt)
read -r ratio program_ms c_ms first_quartile third_quartile <<< "$result"
printf 'export whole-process-34: %.2f\n' "$ratio"
printf '    %d pairs of runs in random order, quartiles %.2f to %.2f; median run program %.2f ms, C %.2f ms\n' \
    "$pairs" "$first_quartile" "$third_quartile" "$program_ms" "$c_ms"
