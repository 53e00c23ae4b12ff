#!/usr/bin/env bash
# Remakes the pictures under docs/ from the program's own output: the README's gallery from fixed
# key scripts piped into the built program (each exports a Targa image with W, and its tree file,
# kept as docs/trees/NAME.pt), the renderer's examples from those tree files, and the icon from
# tools/render_icon.cpp. Needs ImageMagick's `convert` (Debian: imagemagick).
#
# Usage: tools/make_pictures.sh [BUILD-DIR]   (default build/release, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
command -v convert >/dev/null || { echo "make_pictures: needs ImageMagick's convert" >&2; exit 1; }
make all RELEASE="$build" >/dev/null

# Piped keys are all waiting at once, so the seed (the time until the first key) is nearly always 0;
# a run that got another seed is made again, so the pictures are the same every time.
run_keys() {
    local keys=$1 work=$2
    for _ in $(seq 20); do
        rm -f "$work"/*
        (cd "$work" && printf '%s' "$keys" | env -u DISPLAY -u WAYLAND_DISPLAY "$OLDPWD/$build/src/zorvane" >transcript 2>&1) || true
        grep -q '^Random Seed=0$' "$work/transcript" && return 0
    done
    echo "make_pictures: no run of '$keys' got seed 0" >&2
    return 1
}

# Name, then keys: N grows nine new trees, a digit selects, O U G sets M to breed, G enters
# graphics mode, W exports the selected tree, Q quits.
gallery=(
    "chevrons: nn2gwq"
    "fork: nnn6gwq"
    "lattice: nnnnnnn6gwq"
    "weave: nnnnnnnn9gwq"
    "bred: nnnnnnn6ougm1gwq"
    "offspring: nnnnnnn6ougm3mm8gwq"
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs/trees
for entry in "${gallery[@]}"; do
    name=${entry%%:*}
    keys=" ${entry#*: }"
    run_keys "$keys" "$work"
    convert "$work/OutPut.tga" -resize 320x240 "docs/gallery-$name.png"
    cp "$work/OutPut.pt" "docs/trees/$name.pt"
    echo "docs/gallery-$name.png and docs/trees/$name.pt from keys '$keys'"
done

# The renderer: the fork in the colour cube over twice the screen's width, and a contact sheet of
# the whole gallery in the colour bands.
render="$build/src/render/zorvane-render"
"$render" --palette cube --size 1280x480 -o docs/render-fork-cube.png docs/trees/fork.pt
"$render" --palette bands --sheet docs/render-sheet.png docs/trees/*.pt
echo "docs/render-fork-cube.png and docs/render-sheet.png from docs/trees/*.pt"

"$build/tools/zorvane_icon" >"$work/icon.ppm"
convert "$work/icon.ppm" docs/zorvane.png
echo "docs/zorvane.png from tools/render_icon.cpp"
