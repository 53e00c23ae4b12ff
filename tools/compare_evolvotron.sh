#!/usr/bin/env bash
# Times whole runs of zorvane-render against Debian's evolvotron_render with hyperfine, at 640x480
# and 1920x1080, each writing a PNG into a temporary folder. evolvotron is another picture program:
# its functions are floating-point colour expressions, unlike zorvane's integer trees, so only the
# time per pixel compares. Its inputs are random functions from `evolvotron_mutate -g` (made afresh
# on each run of this script), zorvane's are the gallery's trees in docs/trees. Prints the median
# over the inputs of the mean time per pixel, and the ratios, with zorvane-render on every core and
# on one.
#
# Usage: tools/compare_evolvotron.sh [BUILD-DIR] [FUNCTIONS]   (default build/release, 6 functions)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
functions=${2:-6}
for tool in hyperfine evolvotron_render evolvotron_mutate; do
    command -v "$tool" >/dev/null || { echo "compare_evolvotron: needs $tool (Debian: hyperfine, evolvotron)" >&2; exit 1; }
done
render=$(realpath "$build/src/render/zorvane-render")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
evolvotron=""
for i in $(seq "$functions"); do
    evolvotron_mutate -g >"$work/f$i.xml" 2>/dev/null
    evolvotron="$evolvotron${evolvotron:+,}$work/f$i.xml"
done
trees=$(ls docs/trees/*.pt | xargs realpath | paste -sd,)

for size in 640x480 1920x1080; do
    hyperfine -N --warmup 2 --runs 10 --export-json "$work/evolvotron-$size.json" -L input "$evolvotron" \
        "sh -c 'evolvotron_render -s $size $work/e.png < {input}'" >/dev/null
    hyperfine -N --warmup 2 --runs 10 --export-json "$work/zorvane-$size.json" -L input "$trees" \
        "$render --palette cube --size $size -o $work/z.png {input}" >/dev/null
    hyperfine -N --warmup 2 --runs 10 --export-json "$work/zorvane1-$size.json" -L input "$trees" \
        "$render --threads 1 --palette cube --size $size -o $work/z.png {input}" >/dev/null
done

python3 - "$work" <<'PY'
import json, statistics, sys
work = sys.argv[1]
def per_pixel(name, size):
    w, h = map(int, size.split("x"))
    results = json.load(open(f"{work}/{name}-{size}.json"))["results"]
    return statistics.median(r["mean"] for r in results) / (w * h)
for size in ("640x480", "1920x1080"):
    e, z, z1 = (per_pixel(n, size) for n in ("evolvotron", "zorvane", "zorvane1"))
    print(f"{size}: evolvotron_render {e * 1e9:.1f} ns/pixel, zorvane-render {z * 1e9:.2f} ns/pixel "
          f"(one thread {z1 * 1e9:.2f}); ratio {e / z:.0f} (one thread {e / z1:.0f})")
PY
