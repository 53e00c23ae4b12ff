#!/usr/bin/env python3
"""Runs the real program on a pseudo-terminal that plays the user's terminal, to check the
questions asked at start: a terminal that never answers costs at most the timeout and the key typed
meanwhile is kept; a terminal that answers as a sixel terminal gets sixel pictures, and the key
typed among the answers counts as the first key while no answer is read as keys. Every wait has a
timeout.
  terminal_answers_test.py BINARY
"""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

binary = os.path.abspath(sys.argv[1])
failures = []


class Session:
    def __init__(self):
        master, slave = pty.openpty()
        # 100 x 40 cells of 8 x 16 pixels, as the terminal device tells them.
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 100, 800, 640))
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX", "STY", "KITTY_WINDOW_ID",
                            "ZORVANE_TERMINAL_GRAPHICS", "COLORTERM")}
        env["TERM"] = "xterm"
        self.process = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=slave, env=env,
                                        cwd=os.environ.get("TMPDIR", "/tmp"), start_new_session=True)
        os.close(slave)
        self.master = master
        self.output = b""

    def read_until(self, pattern, timeout=10.0):
        deadline = time.monotonic() + timeout
        while pattern not in self.output:
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    self.output += os.read(self.master, 65536)
                except OSError:
                    return pattern in self.output
        return True

    def send(self, data):
        os.write(self.master, data)

    def finish(self, label):
        self.send(b"q")
        self.read_until(b"Thanks for using", 10)
        try:
            status = self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = None
        if status != 1:
            failures.append("%s: exit status %s instead of 1" % (label, status))
        os.close(self.master)


def check(condition, message):
    if not condition:
        failures.append(message)


# A terminal that never answers: the key typed while the program waits is the first key.
silent = Session()
check(silent.read_until(b"\x1b[c", 5), "silent: the questions were not asked")
silent.send(b" ")
check(silent.read_until(b"(Q)uit\r\n", 5), "silent: the key typed while waiting for answers was lost")
silent.send(b"g")
check(silent.read_until("▀".encode(), 5), "silent: no half blocks without answers")
silent.finish("silent")

# A sixel terminal, and a key typed between its answers.
sixel = Session()
check(sixel.read_until(b"\x1b[c", 5), "sixel: the questions were not asked")
sixel.send(b"\x1b[?1;0;256S \x1b[?63;1;2;4;6;9;15;16;22;28c")
check(sixel.read_until(b"(Q)uit\r\n", 5), "sixel: the key typed among the answers was lost")
before = len(sixel.output)
sixel.read_until(b"\x00never", 0.5)
check(len(sixel.output) == before, "sixel: answers were read as keys: %r" % sixel.output[before:][:80])
sixel.send(b"g")
check(sixel.read_until(b"\x1bP9;1q", 5), "sixel: no sixel picture for a terminal that answers 4")
check(b"\x1b[?2026h" in sixel.output, "sixel: the present is no synchronised update")
sixel.send(b"t")
check(sixel.read_until(b"\x1b[2J\x1b[0m\x1b[?25h\x1b[?1049l", 5),
      "sixel: the picture is not erased before the main screen comes back")
sixel.finish("sixel")

for failure in failures:
    print("FAIL: " + failure)
if not failures:
    print("terminal answers: passed")
sys.exit(1 if failures else 0)
