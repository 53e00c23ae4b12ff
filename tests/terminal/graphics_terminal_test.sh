#!/usr/bin/env bash
# Runs the real program in a terminal that shows pixels, on a virtual X display, as a user would:
# xterm as a VT340 (sixel) or kitty (its graphics protocol, drawn with software OpenGL). G, D and W
# must show the full-screen picture with every pixel of the Targa export at the scale chosen (a
# tree with some detail is picked); T must take the picture away again, and so must the end by
# SIGTERM after G and D. Every wait has a timeout.
#   graphics_terminal_test.sh BINARY xterm|kitty [xterm's COLUMNSxROWS SCALE]
# With a geometry, xterm may show images up to 2000 x 2000 pixels (not its usual 1000 x 1000), and
# the picture must be shown at SCALE.
set -u
binary=$(realpath "$1")
terminal=$2
geometry=${3:-120x42}
scale=${4:-1}
largest=$([ -n "${3:-}" ] && echo 2000x2000 || echo 1000x1000)
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool import convert python3 "$terminal"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

source "$here/../support/xvfb_display.sh"

start_xvfb 1600x1200x24
unset ZORVANE_TERMINAL_GRAPHICS TMUX STY KITTY_WINDOW_ID

# The program runs without DISPLAY, so that it draws in the terminal and opens no window.
cat >"$work/run" <<RUN
#!/usr/bin/env bash
cd '$work'
unset DISPLAY
tty > '$work/tty'
echo \$\$ > '$work/shell'
'$binary'
echo \$? > '$work/status'
# The terminal stays open after the program, so that the screen it left can be looked at.
sleep 60
RUN
chmod +x "$work/run"

# Both terminals get room for the picture at its own size above the status line. Sixel colours
# are given in percent, so xterm shows a grey within 2 of its 8-bit level; kitty takes 8 bits.
tolerance=$([ "$terminal" = xterm ] && echo 2 || echo 0)
start_pixel_terminal "$terminal" "$work/run" "$geometry" "$largest" 800 620
xdotool windowfocus "$window" 2>/dev/null

# A key typed while a picture is drawn only cuts it short, so each key waits until the program is
# waiting for one: asleep in poll, its processor time standing still (a slow terminal makes drawing
# slow, since every present waits for the terminal to take it). Then it waits until the program
# has read the key, so that the next wait is for the key's answer to be drawn.
program=$(pgrep -P "$(cat "$work/shell")" | head -1)
key() {
    local read
    wait_idle "$program" || fail "the program is still busy before the key $1"
    read=$(bytes_read "$program")
    xdotool windowfocus "$window" key "$1"
    wait_read "$program" "$read" || fail "the program did not read the key $1"
}
screenshot() {
    import -window "$window" "$work/shot.png" 2>/dev/null &&
        convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb" &&
        convert "$work/shot.png" -format '%w %h' info: >"$work/shot.size"
}
# Waits up to 20 s for the screen to pass picture_on_screen.py with the given options.
wait_for_picture() {
    for _ in $(seq 40); do
        if screenshot; then
            # shellcheck disable=SC2046
            python3 "$here/picture_on_screen.py" "$work/shot.rgb" $(cat "$work/shot.size") "$export" \
                "$tolerance" "$@" >"$work/check" && return 0
        fi
        sleep 0.5
    done
    cat "$work/check"
    return 1
}

key space
key g
# A picture with some detail, so that its absence can be told from a plain screen: the trees in
# turn, each drawn (D) and exported (W), until one shows at least 16 grey levels.
export=""
for slot in 5 1 2 3 4 6 7 8 9; do
    before=$(ls "$work"/*.tga 2>/dev/null | wc -l)
    key "$slot"
    key d
    key w
    for _ in $(seq 150); do [ "$(ls "$work"/*.tga 2>/dev/null | wc -l)" -gt "$before" ] && break; sleep 0.2; done
    export=$(ls -t "$work"/*.tga 2>/dev/null | head -1)
    [ -n "$export" ] || { fail "no export after D and W"; exit 1; }
    for _ in $(seq 50); do [ "$(stat -c %s "$export")" = 921618 ] && break; sleep 0.2; done
    levels=$(python3 -c 'import sys; print(len({b >> 2 for b in open(sys.argv[1], "rb").read()[18::3]}))' "$export")
    [ "$levels" -ge 16 ] && break
done
wait_for_picture || fail "$terminal does not show the export's pixels"
cat "$work/check"
grep -q "^picture at [0-9]*,[0-9]*,$scale:" "$work/check" || fail "the picture is not shown at scale $scale"
place=$(sed -n 's/^picture at \([0-9,]*\):.*/\1/p' "$work/check")
key t
wait_for_picture --absent --at "$place" || fail "the picture is still on screen in text mode"
# The picture again, then the end by a signal from outside: the terminal is left without it.
key g
key d
wait_for_picture --no-diagonal --at "$place" || fail "no picture after G and D again"
wait_idle "$program"
kill -TERM "$program"
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status" 2>/dev/null)" = 143 ] || fail "status after SIGTERM was $(cat "$work/status" 2>/dev/null)"
wait_for_picture --no-diagonal --absent --at "$place" || fail "the picture is still on screen after SIGTERM"

if [ "$failures" -eq 0 ]; then echo "$terminal session: passed"; fi
exit $((failures > 0))
