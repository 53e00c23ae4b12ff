"""A program run with a pseudo-terminal for its standard input, output and error, for the window
tests: what it wrote is kept, every read waits with a timeout, and the end is waited for."""
import fcntl
import os
import pty
import select
import struct
import subprocess
import termios
import time


class PtySession:
    def __init__(self, argv, folder, env, size=None):
        """size: (columns, rows, width in pixels, height in pixels) of the terminal, or its default."""
        self.master, slave = pty.openpty()
        if size is not None:
            columns, rows, width, height = size
            fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, width, height))
        self.process = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=folder, env=env,
                                        start_new_session=True)
        os.close(slave)
        self.output = bytearray()  # Grown in place: a picture can be megabytes, read 4 KB at a time.

    def read_until(self, pattern, timeout):
        """Reads until the pattern has come, or with None until the program has closed the terminal;
        returns whether the pattern has come."""
        deadline = time.monotonic() + timeout
        while (pattern is None or pattern not in self.output) and time.monotonic() < deadline:
            ready, _, _ = select.select([self.master], [], [], max(deadline - time.monotonic(), 0))
            if ready:
                try:
                    data = os.read(self.master, 1 << 16)
                except OSError:
                    break
                if not data:
                    break
                self.output += data
        return pattern is not None and pattern in self.output

    def type(self, keys):
        os.write(self.master, keys)

    def finish(self):
        """Waits up to 10 s for the program to end (kills it after that); returns whether it ended."""
        try:
            self.process.wait(10)
            ended = True
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            ended = False
        os.close(self.master)
        return ended
