#!/usr/bin/env python3
"""Runs the real program on pseudo-terminals at the largest sizes it draws at: half blocks on a
terminal of 2,048 x 768 cells and more, and sixel on one that claims 65535 x 65535 pixels. P must
finish drawing the grid in a few seconds, so that T then leaves graphics mode (a key pressed while
a cell is drawn only cuts that cell short), and Q ends the program. Every wait has a timeout; the
generous one for P only catches a drawing that has become as slow as it once was (80 s at the
half-block bound), and the time taken is printed.
  huge_terminal_test.py BINARY
"""
import os
import select
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
from pty_session import PtySession  # noqa: E402

binary = os.path.abspath(sys.argv[1])
failures = []
kLeaveAlternateScreen = b"\x1b[?1049l"
kDeviceAttributesQuery = b"\x1b[c"


def settle(session, quiet_s, limit_s):
    """Reads, answering the device attributes queries that pace sixel frames as a sixel terminal
    would, until nothing has come for quiet_s; returns the seconds until the last output, or None
    when the output had not stopped after limit_s."""
    start = last = time.monotonic()
    while time.monotonic() - last < quiet_s:
        if time.monotonic() - start > limit_s:
            return None
        ready, _, _ = select.select([session.master], [], [], 0.05)
        if not ready:
            continue
        try:
            data = os.read(session.master, 1 << 20)
        except OSError:
            return last - start
        session.output += data
        last = time.monotonic()
        for _ in range(data.count(kDeviceAttributesQuery)):
            session.type(b"\x1b[?62;4c")
    return last - start


def draw_grid(label, size, graphics):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX", "STY", "KITTY_WINDOW_ID", "COLORTERM")}
    env.update(TERM="xterm", ZORVANE_TERMINAL_GRAPHICS=graphics)
    with tempfile.TemporaryDirectory() as folder:
        session = PtySession([binary], folder, env, size)
        if not session.read_until(b"Press any key", 10):
            failures.append("%s: no start screen" % label)
        for key in (b" ", b"g"):
            session.type(key)
            settle(session, 0.5, 30)
        session.type(b"p")
        seconds = settle(session, 1.0, 60)
        if seconds is None:
            failures.append("%s: P was still drawing after 60 s" % label)
        else:
            print("%s: P drew the grid in %.2f s" % (label, seconds))
        before = len(session.output)
        session.type(b"t")
        if not session.read_until(kLeaveAlternateScreen, 10) or len(session.output) <= before:
            failures.append("%s: T did not return to text mode after the grid" % label)
        session.type(b"q")
        session.read_until(b"Thanks for using", 10)
        ended = session.finish()
        if not ended or session.process.returncode != 1:
            failures.append("%s: ended with %s instead of status 1" % (label, session.process.returncode))


# (columns, rows, width and height in pixels)
draw_grid("half blocks at the bound", (2048, 769, 0, 0), "blocks")
draw_grid("half blocks beyond the bound", (4000, 2000, 0, 0), "blocks")
draw_grid("sixel at the size bound", (100, 40, 65535, 65535), "sixel")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
