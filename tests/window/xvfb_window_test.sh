#!/usr/bin/env bash
# Runs the real program in its window on a virtual X display and checks what the user sees: the
# picture's pixels against the palette colours of the exported image (the status bar below the
# picture and the frame of the grid's selected cell never reach it), a click selecting a cell, the
# text menu in the window, and Q ending the program with status 1. Every wait has a timeout.
set -u
binary=$1
close_window=$2
for tool in Xvfb xdotool import convert python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

source "$(dirname "$0")/../support/xvfb_display.sh"

start_xvfb 1024x768x24

start() { start_program "$binary"; }

wait_for_exit() {
    for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
    [ "$(cat "$work/status" 2>/dev/null)" = 1 ] || fail "$1: exit status was $(cat "$work/status" 2>/dev/null) instead of 1"
    grep -q "Thanks for using Zorvn." "$work/console" || fail "$1: no farewell on standard output"
    program_pid=""
}

start

# Each key and click waits for the window to answer it, so that a picture taken next shows its outcome.
key() { press "$1" || fail "the window showed nothing new after the key $1"; }
wait_for_file() {
    for _ in $(seq 100); do
        [ "$(stat -c %s "$work/$1" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}
shot() { import -window "$window" "$work/$1"; }

# The window shows exactly the palette colours of the adapter's memory: on the grey palette, index
# n is shown as the 8-bit level of n / 4, and the Targa file holds n itself.
compare() {
    python3 - "$work/$1" "$work/$2" <<'PY'
import subprocess, sys
shot = subprocess.run(["convert", sys.argv[1], "-crop", "640x480+0+0", "-depth", "8", "rgb:-"], capture_output=True).stdout
image = subprocess.run(["convert", sys.argv[2], "-depth", "8", "gray:-"], capture_output=True).stdout
if len(shot) != 640 * 480 * 3 or len(image) != 640 * 480:
    sys.exit("unexpected sizes %d and %d" % (len(shot), len(image)))
for i, index in enumerate(image):
    level = index // 4
    expected = (level << 2) | (level >> 4)
    if tuple(shot[3 * i:3 * i + 3]) != (expected,) * 3:
        sys.exit("pixel %d,%d shows %s, not grey %d" % (i % 640, i // 640, tuple(shot[3 * i:3 * i + 3]), expected))
PY
}

key space
key g
key d
shot full.png
key w
wait_for_file OutPut.tga 921618 || fail "no OutPut.tga"
compare full.png OutPut.tga || fail "the window does not show the picture of tree 1"

key p
answered xdotool mousemove --window "$window" 500 400 click 1 || fail "the window did not answer the click"
# The grid's selected cell (tree 3, lower right, 400 to 600 across and 320 to 480 down) has a frame
# drawn over the picture by the window, two pixels white then two black just inside the cell; below
# the picture a bar shows the status line.
shot grid.png
python3 - "$work/grid.png" <<'PY' || fail "no frame around the selected cell, or no status bar"
import subprocess, sys
size = subprocess.run(["identify", "-format", "%w %h", sys.argv[1]], capture_output=True, text=True).stdout.split()
width, height = int(size[0]), int(size[1])
pixels = subprocess.run(["convert", sys.argv[1], "-depth", "8", "rgb:-"], capture_output=True).stdout
at = lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])
white, black = (255,) * 3, (0,) * 3
rings = [(400, 400, white), (401, 400, white), (402, 400, black), (403, 400, black),
         (500, 320, white), (500, 321, white), (500, 322, black), (500, 323, black),
         (599, 400, white), (598, 400, white), (597, 400, black), (596, 400, black),
         (500, 479, white), (500, 478, white), (500, 477, black), (500, 476, black)]
for x, y, colour in rings:
    if at(x, y) != colour:
        sys.exit("pixel %d,%d is %s, not %s" % (x, y, at(x, y), colour))
if height <= 480:
    sys.exit("no room below the picture: the window is %d high" % height)
bar = [at(x, y) for y in range(480, height) for x in range(width)]
if sum(1 for p in bar if p[0] > 128) < 100:
    sys.exit("the status bar shows no text")
PY
key d
shot clicked.png
key w
wait_for_file OutPu1.tga 921618 || fail "no OutPu1.tga"
compare clicked.png OutPu1.tga || fail "the window does not show the clicked tree"
grep -q '^\[Tree3\]' "$work/OutPu1.pt" || fail "the click on the lower right cell did not select tree 3"

key t
shot text.png
python3 - "$work/text.png" <<'PY' || fail "no text menu in the window"
import subprocess, sys
pixels = subprocess.run(["convert", sys.argv[1], "-depth", "8", "gray:-"], capture_output=True).stdout
lit = sum(1 for p in pixels if p > 128)
sys.exit(0 if 500 < lit < len(pixels) // 10 else "lit pixels: %d" % lit)
PY

# A file name typed in the window is echoed there before Enter.
key o
key f
shot prompt.png
answered xdotool type --window "$window" --delay 50 pic || fail "the window did not answer the typed name"
shot typing.png
python3 - "$work/prompt.png" "$work/typing.png" <<'PY' || fail "the typed name is not echoed in the window"
import subprocess, sys
def lit(name):
    pixels = subprocess.run(["convert", name, "-depth", "8", "gray:-"], capture_output=True).stdout
    return sum(1 for p in pixels if p > 128)
sys.exit(0 if lit(sys.argv[2]) > lit(sys.argv[1]) else "nothing new on screen")
PY
key Return
grep -q "You selected 'pic' as a filename." "$work/console" || fail "the typed name did not reach the program"

xdotool key --window "$window" q
wait_for_exit "Q"

# Closing the window while the automatic loop runs quits through the normal shutdown.
start
key space
key g
# A draws on without rest, so its key waits for no answer.
xdotool key --window "$window" a
# A runs once its first grid is being drawn.
for _ in $(seq 100); do [ "$(picture_maximum)" != 0 ] && break; sleep 0.1; done
[ "$(picture_maximum)" != 0 ] || fail "A drew nothing"
"$close_window" "$window"
wait_for_exit "window closed during A"

if [ "$failures" -eq 0 ]; then echo "window session: passed"; fi
exit $((failures > 0))
