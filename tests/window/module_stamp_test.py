#!/usr/bin/env python3
"""The program uses only a window module of its own build. A copy of the program is run with a
module of another build beside it and a desktop announced (SDL's dummy driver): the module is
refused with a line on standard error that names it, its window entry is never called, and the
program goes on with the display it has without a window, the terminal on a pseudo-terminal and
none from a pipe. Beside the module of its own build, nothing is refused. Every wait has a timeout.
  module_stamp_test.py PROGRAM OWN_MODULE FOREIGN_MODULE
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # No byte-code cache beside the sources.
from pty_session import PtySession  # noqa: E402

program, own_module, foreign_module = (os.path.abspath(p) for p in sys.argv[1:4])
failures = []
refusal = b"not using the window module "
foreign_used = b"the foreign window module was used"


def environment():
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "ZORVANE_DISPLAY", "TMUX", "STY", "KITTY_WINDOW_ID")}
    env.update(SDL_VIDEODRIVER="dummy", TERM="xterm", ZORVANE_TERMINAL_GRAPHICS="blocks")
    return env


def piped(copy, folder):
    run = subprocess.run([copy], input=b" q", capture_output=True, cwd=folder, env=environment(), timeout=30)
    return run.returncode, run.stdout, run.stderr


def on_a_terminal(copy, folder):
    """Runs with a pseudo-terminal for standard input, output and error; returns all it wrote."""
    session = PtySession([copy], folder, environment())
    if not session.read_until(refusal, 10):
        failures.append("on a terminal: no refusal")
    for key, shown in ((b" ", b"Text Menu"), (b"g", b"\x1b[?1049h"), (b"q", b"Thanks for using")):
        session.type(key)
        if not session.read_until(shown, 10):
            failures.append("on a terminal: %r did not show %r" % (key, shown))
            break
    if not session.finish():
        failures.append("on a terminal: the program did not end")
    return session.output


with tempfile.TemporaryDirectory() as folder:
    copy = os.path.join(folder, "zorvane")
    shutil.copy(program, copy)
    module = os.path.join(folder, "zorvane-window.so")

    shutil.copy(foreign_module, module)
    status, out, err = piped(copy, folder)
    if refusal + module.encode() not in err or b"another-build" not in err:
        failures.append("piped: no refusal naming the module and its build on standard error: %r" % err)
    if foreign_used in err:
        failures.append("piped: the foreign module's window entry was called")
    if status != 1 or b"Thanks for using Zorvn." not in out:
        failures.append("piped: the run did not go on to Q (status %d)" % status)

    shown = on_a_terminal(copy, folder)
    if foreign_used in shown:
        failures.append("on a terminal: the foreign module's window entry was called")

    shutil.copy(own_module, module)
    status, out, err = piped(copy, folder)
    if refusal in err or status != 1:
        failures.append("the module of the program's own build was refused: %r (status %d)" % (err, status))

for failure in failures:
    print("FAIL:", failure)
if not failures:
    print("window module stamp: passed")
sys.exit(1 if failures else 0)
