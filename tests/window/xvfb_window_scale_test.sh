#!/usr/bin/env bash
# The window's first size on two desktops: it opens at the largest whole multiple of 640 x 480 that
# fits in four fifths of the desktop (2 on 1920 x 1200, 1 on 1024 x 768), with the status bar below;
# its text screen spans the picture's width at that scale, and the grid's selection frame is two
# pixels of white then two of black. Every wait has a timeout.
set -u
binary=$(realpath "$1")
for tool in Xvfb xdotool import convert python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
source "$(dirname "$0")/../support/xvfb_display.sh"

# Checks a screenshot of the window at `scale`: the text screen's size and width, or the grid's frame.
cat >"$work/check.py" <<'PY'
import subprocess, sys
what, name, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])
size = subprocess.run(["identify", "-format", "%w %h", name], capture_output=True, text=True).stdout.split()
pixels = subprocess.run(["convert", name, "-depth", "8", "rgb:-"], capture_output=True).stdout
width, height = int(size[0]), int(size[1])
if what == "text":
    if width != 640 * scale or not 480 * scale < height < 480 * scale + 40 * scale:
        sys.exit("the window is %d x %d" % (width, height))
    # The banner's longest line, "Look for other ... near you." (57 of 80 columns), ends near 57/80
    # of the width: the text screen is drawn across the whole picture at this scale.
    lit = [x for y in range(480 * scale) for x in range(width) if pixels[3 * (y * width + x)] > 128]
    right = max(lit) if lit else 0
    if not 0.66 * width < right < 0.76 * width:
        sys.exit("the text ends at %d of %d" % (right, width))
else:
    at = lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])
    # Tree 1's cell, the selected one, is 0 to 200 across and 320 to 480 down in the picture.
    top = 320 * scale
    column = 100 * scale
    found = [at(column, top + i) for i in range(4)]
    if found != [(255,) * 3] * 2 + [(0,) * 3] * 2:
        sys.exit("the frame's top at %d,%d is %s" % (column, top, found))
PY

# Takes the window's picture into FILE until check.py accepts it as WHAT, at most ten times.
looks_right() {
    local what=$1 file=$2
    for _ in $(seq 10); do
        import -window "$window" "$file"
        verdict=$(python3 "$work/check.py" "$what" "$file" "$scale" 2>&1) && return 0
        sleep 0.5
    done
    return 1
}

# Runs the program on a new Xvfb screen of the given size and checks the window at `scale`.
check_desktop() {
    local desktop=$1 scale=$2
    start_xvfb "${desktop}x24"
    start_program "$binary"
    # Each key waits for the window to answer it; each picture is still taken again until it shows
    # what is wanted or about five seconds have gone.
    press space || fail "$desktop: the window showed nothing new after the key space"
    looks_right text "$work/text.png" || fail "$desktop: the text screen is not shown at scale $scale: $verdict"
    press g || fail "$desktop: the window showed nothing new after the key g"
    press p || fail "$desktop: the window showed nothing new after the key p"
    looks_right grid "$work/grid.png" || fail "$desktop: the grid is not shown at scale $scale: $verdict"
    xdotool key --window "$window" q
    for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    program_pid=""
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
}

check_desktop 1920x1200 2
check_desktop 1024x768 1

if [ "$failures" -eq 0 ]; then echo "window scale: passed"; fi
exit $((failures > 0))
