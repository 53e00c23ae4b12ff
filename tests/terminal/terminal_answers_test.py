#!/usr/bin/env python3
"""Runs the real program on a pseudo-terminal that plays the user's terminal, to check the
questions asked at start: a terminal that never answers costs at most the timeout and the key typed
meanwhile is kept; a terminal that answers as a sixel terminal gets sixel pictures, and the key
typed among the answers counts as the first key while no answer is read as keys. Then a table of
hostile terminals: replies late, long, cut off, endless, flooded, a byte at a time, split across the
end of the wait, and absurd sizes; no reply may become a key, and G must show a picture with the
memory the bounded size allows. Every wait has a timeout.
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
    # pixels: the terminal device's size in pixels; by default 100 x 40 cells of 8 x 16 pixels.
    def __init__(self, pixels=(800, 640)):
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 100, pixels[0], pixels[1]))
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX", "STY", "KITTY_WINDOW_ID",
                            "ZORVANE_TERMINAL_GRAPHICS", "COLORTERM")}
        env["TERM"] = "xterm"
        self.process = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=slave, env=env,
                                        cwd=os.environ.get("TMPDIR", "/tmp"), start_new_session=True)
        self.terminal = os.ttyname(slave)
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

    # Writes while reading what the program shows meanwhile, so that neither side blocks the other;
    # gives up after a while, as a terminal whose program stopped reading would.
    def send(self, data, timeout=10.0):
        deadline = time.monotonic() + timeout
        while data and time.monotonic() < deadline:
            readable, writable, _ = select.select([self.master], [self.master], [], 0.1)
            if readable:
                try:
                    self.output += os.read(self.master, 65536)
                except OSError:
                    return
            if writable:
                data = data[os.write(self.master, data[:4096]):]
        if data:
            failures.append("the program stopped reading its input")

    # The bytes sent to the program that it has not read yet.
    def unread(self):
        terminal = os.open(self.terminal, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            return struct.unpack("i", fcntl.ioctl(terminal, termios.FIONREAD, b"\0" * 4))[0]
        finally:
            os.close(terminal)

    # Whether the program sleeps in poll, and its processor time so far in clock ticks.
    def state(self):
        try:
            with open("/proc/%d/wchan" % self.process.pid) as wchan:
                polling = "poll" in wchan.read()
            with open("/proc/%d/stat" % self.process.pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            return polling, int(fields[11]) + int(fields[12])
        except OSError:
            return False, None

    # Waits up to `timeout` s, reading what the program shows meanwhile, until it has read all
    # that was sent to it and waits for more: nothing unread, and asleep in poll with its processor
    # time standing still over three looks 0.1 s apart. What it makes of its input is shown by then.
    def wait_idle(self, timeout=20.0):
        deadline = time.monotonic() + timeout
        last, still = None, 0
        while time.monotonic() < deadline:
            self.read_until(b"\x00never", 0.1)
            polling, ticks = self.state()
            if self.unread() == 0 and polling and ticks == last:
                still += 1
                if still >= 3:
                    return True
            else:
                still = 0
            last = ticks
        return False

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
check(sixel.wait_idle(), "sixel: the program did not come to wait for a key")
check(len(sixel.output) == before, "sixel: answers were read as keys: %r" % sixel.output[before:][:80])
sixel.send(b"g")
check(sixel.read_until(b"\x1bP9;1q", 5), "sixel: no sixel picture for a terminal that answers 4")
check(b"\x1b[?2026h" in sixel.output, "sixel: the present is no synchronised update")
sixel.send(b"t")
check(sixel.read_until(b"\x1b[2J\x1b[0m\x1b[?25h\x1b[?1049l", 5),
      "sixel: the picture is not erased before the main screen comes back")
sixel.finish("sixel")

def peak_memory_mb(process):
    with open("/proc/%d/status" % process.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) // 1024
    return 0


kitty_ok = b"\x1b_Gi=31;OK\x1b\\"
sixel_answers = b"\x1b[?1;0;256S\x1b[?64;1;2;4;6;9;15;16;17;18;21;22;28c"
long_attributes = b"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"
# Each case: what the terminal sends, as (seconds after the questions, bytes), the terminal device's
# pixels, and what G must then show (None: G is not tried).
hostile = [
    ("late kitty reply and attributes", [(0.8, kitty_ok + b"\x1b[?62;c")], (800, 640), None),
    ("long attributes, late", [(0.8, long_attributes + b"\x1b[?2;0;1000;1000S")], (800, 640), None),
    ("a reply cut off", [(0.1, b"\x1b[?64;1;2")], (800, 640), None),
    ("an endless reply", [(0.05 * i, b"\x1b[?" if i == 0 else b"1;" * 500) for i in range(30)], (800, 640), None),
    ("a flood of kitty replies", [(0.0, kitty_ok * 3000), (0.7, kitty_ok * 3000)], (800, 640), None),
    ("a byte every 30 ms", [(0.03 * i, bytes([b])) for i, b in enumerate(long_attributes)], (800, 640), None),
    ("split across the end of the wait", [(0.45, b"\x1b[?64;1;2;"), (0.6, b"6;9c")], (800, 640), None),
    ("a text area of 100000 pixels", [(0.0, b"\x1b[4;100000;100000t" + sixel_answers)], (0, 0), b"\x1bP9;1q"),
    ("cells of 2147483647 pixels", [(0.0, kitty_ok + b"\x1b[6;2147483647;2147483647t\x1b[?62;c")], (0, 0),
     b"\x1b_Ga=T"),
    ("a device of 65535 x 65535 pixels", [(0.0, sixel_answers)], (65535, 65535), b"\x1bP9;1q"),
]
for label, replies, pixels, picture in hostile:
    session = Session(pixels)
    check(session.read_until(b"\x1b[c", 5), "%s: the questions were not asked" % label)
    start = time.monotonic()
    for at, data in replies:
        # Each reply comes at its moment: when the program reads it is what the case tests.
        time.sleep(max(0.0, start + at - time.monotonic()))
        session.send(data)
    # The banner follows the end of the wait for replies; a late reply must then be read as no key.
    check(session.read_until(b"Press any key", 5) and session.wait_idle(),
          "%s: the program did not come to wait for a key after the banner" % label)
    check(b"(Q)uit" not in session.output, "%s: a reply was read as a key" % label)
    session.send(b" ")
    check(session.read_until(b"(Q)uit\r\n", 5), "%s: no menu after a key" % label)
    if picture is not None:
        before = len(session.output)
        asked = time.monotonic()
        session.send(b"g")
        # The largest picture takes a while in the sanitizer builds.
        shown = session.read_until(picture, 60) and picture in session.output[before:]
        check(shown, "%s: G shows no picture" % label)
        memory = peak_memory_mb(session.process)
        # The largest picture allowed, 16384 pixels a side, as colour and as a copy.
        check(memory < 2048, "%s: %d MB of memory at the peak" % (label, memory))
        print("%s: G shown after %.1f s, peak memory %d MB" % (label, time.monotonic() - asked, memory))
        session.send(b"t")
        check(session.read_until(b"\x1b[?1049l", 10), "%s: no text mode after T" % label)
    session.finish(label)

for failure in failures:
    print("FAIL: " + failure)
if not failures:
    print("terminal answers: passed")
sys.exit(1 if failures else 0)
