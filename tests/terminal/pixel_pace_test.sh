#!/usr/bin/env bash
# Runs the real program at twice the picture's size (1280 x 960) in a terminal that shows pixels, on
# a virtual X display: xterm as a VT340 (sixel) or kitty (its graphics protocol). G then D, and G
# then P, must each send at most 15 MB to the terminal, which paces the frames, and show the picture
# at that size; the bytes are counted on their way (byte_counter.py). The time from the key to the
# last byte is printed, not checked (the machine is shared). Every wait has a timeout.
#   pixel_pace_test.sh BINARY xterm|kitty
set -u
binary=$(realpath "$1")
terminal=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool python3 "$terminal"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
source "$here/../support/xvfb_display.sh"

start_xvfb 1600x1200x24
unset ZORVANE_TERMINAL_GRAPHICS TMUX STY KITTY_WINDOW_ID
readonly max_bytes=$((15 * 1000 * 1000))

cat >"$work/run" <<RUN
#!/usr/bin/env bash
cd '$work'
unset DISPLAY
'$here/byte_counter.py' '$work/sent' bash -c "tty > '$work/tty'; echo \\\$\\\$ > '$work/shell'; exec '$binary'"
echo \$? > '$work/status'
# The terminal stays open after the program until the test ends it.
sleep 60
RUN
chmod +x "$work/run"

# Room for 1280 x 960 pixels above the status line in both.
start_pixel_terminal "$terminal" "$work/run" 220x80 2000x2000 1400 1100
# Types the keys and waits until nothing has been sent for a second (up to 60 s); prints the bytes
# sent and the seconds from the keys to the last byte.
key_and_settle() {
    python3 - "$work/sent" "$window" "$@" <<'PY'
import os, subprocess, sys, time
log, window, keys = sys.argv[1], sys.argv[2], sys.argv[3:]
start_bytes = os.path.getsize(log)
start = time.monotonic()
for key in keys:
    subprocess.run(["xdotool", "windowfocus", window, "key", key], check=False)
last_bytes, last_change = start_bytes, start
while time.monotonic() - last_change < 1.0 and time.monotonic() - start < 60:
    time.sleep(0.01)
    now = os.path.getsize(log)
    if now != last_bytes:
        last_bytes, last_change = now, time.monotonic()
print(last_bytes - start_bytes, start_bytes, "%.2f" % (last_change - start))
PY
}

# The size of the last image sent from byte OFFSET of what was sent: kitty's s=,v= or sixel's raster.
last_image_size() {
    python3 - "$work/sent" "$1" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]):]
sizes = re.findall(rb"\x1b_Ga=T[^;]*?s=(\d+),v=(\d+)", data) + re.findall(rb'\x1bP9;1q"1;1;(\d+);(\d+)', data)
print("%sx%s" % tuple(x.decode() for x in sizes[-1]) if sizes else "none")
PY
}

key_and_settle space >/dev/null
for run in "g d" "2 d" "3 d" "4 d" "6 d" "7 d" "8 d" "9 d" "t" "g p"; do
    # shellcheck disable=SC2086
    read -r bytes offset seconds < <(key_and_settle $run)
    case "$run" in t) continue ;; esac
    size=$(last_image_size "$offset")
    echo "$terminal at 2x, ${run/ /, }: $bytes bytes, last byte after $seconds s, image $size"
    [ "$bytes" -le "$max_bytes" ] || fail "${run/ /, } sent $bytes bytes, more than $max_bytes"
    # Sixel sends the strips that changed, so its last image may be shorter than the picture; a tree
    # that looks like the one before sends no image at all, but after G the picture always goes.
    case "$size" in
        1280x960 | 1280x*) ;;
        none) [ "${run%% *}" != g ] || fail "${run/ /, }: no picture sent" ;;
        *) fail "${run/ /, }: the picture is not sent at 1280 x 960 ($size)" ;;
    esac
done
key_and_settle t q >/dev/null
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status" 2>/dev/null)" = 1 ] || fail "exit status was $(cat "$work/status" 2>/dev/null)"

if [ "$failures" -eq 0 ]; then echo "$terminal pacing: passed"; fi
exit $((failures > 0))
