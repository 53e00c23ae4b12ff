#!/usr/bin/env python3
"""Runs a command on a pseudo-terminal of its own between it and the terminal this runs in, passing
every byte both ways unchanged, and appends what the command sends to the terminal to LOG, so that
a test can count and read it. The command's terminal gets this terminal's size, pixels included.
  byte_counter.py LOG COMMAND [ARGUMENT...]
"""
import fcntl
import os
import pty
import select
import subprocess
import sys
import termios
import tty

log_path, command = sys.argv[1], sys.argv[2:]
master, slave = pty.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8))
process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=slave, start_new_session=True,
                           preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
os.close(slave)
saved = termios.tcgetattr(0)
tty.setraw(0)
try:
    with open(log_path, "ab", buffering=0) as log:
        while True:
            ready, _, _ = select.select([0, master], [], [])
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break
                if not data:
                    break
                log.write(data)
                os.write(1, data)
            if 0 in ready:
                os.write(master, os.read(0, 65536))
finally:
    termios.tcsetattr(0, termios.TCSADRAIN, saved)
sys.exit(process.wait())
