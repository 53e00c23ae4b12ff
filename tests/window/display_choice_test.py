#!/usr/bin/env python3
"""Which display the real program uses, with a virtual X display (Xvfb) and without one:
  - DISPLAY naming a display with no server behind it: the window module is not even loaded;
  - DISPLAY naming Xvfb: the module is loaded (and the window opens);
  - DISPLAY naming a socket that answers but is no X server: a line on standard error says why the
    window could not be opened, and the run goes on without one;
  - ZORVANE_DISPLAY=terminal on a desktop: the terminal is used, here with sixel pictures as
    ZORVANE_TERMINAL_GRAPHICS asks, and the module is not loaded;
  - ZORVANE_DISPLAY=window with no server: a line on standard error says that no window opened, and
    the run goes on without one.
Whether the module is loaded is read from the dynamic loader's own report (LD_DEBUG=files). Every
wait has a timeout.
  display_choice_test.py PROGRAM
"""
import os
import select
import shutil
import subprocess
import sys
import socket
import tempfile
import threading

sys.dont_write_bytecode = True  # No byte-code cache beside the sources.
from pty_session import PtySession  # noqa: E402

program = os.path.abspath(sys.argv[1])
if shutil.which("Xvfb") is None:
    print("Xvfb is not installed")
    sys.exit(77)
failures = []
module = b"zorvane-window.so"
farewell = b"Thanks for using Zorvn."


def environment(**settings):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "ZORVANE_DISPLAY",
                        "ZORVANE_TERMINAL_GRAPHICS", "TMUX", "STY", "KITTY_WINDOW_ID")}
    env.update(settings, TERM="xterm", LD_DEBUG="files")
    return env


def not_an_x_server(number):
    """Listens where X display number would, closing each connection at once; returns the socket."""
    os.makedirs("/tmp/.X11-unix", exist_ok=True)
    path = "/tmp/.X11-unix/X%d" % number
    if os.path.exists(path):
        os.unlink(path)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(16)

    def refuse():
        while True:
            try:
                connection, _ = listener.accept()
            except OSError:
                return  # Closed: the case is over.
            connection.close()

    threading.Thread(target=refuse, daemon=True).start()
    return listener, path


def piped(folder, **settings):
    run = subprocess.run([program], input=b" q", capture_output=True, cwd=folder, env=environment(**settings),
                         timeout=60)
    return run.returncode, run.stdout, run.stderr


def on_a_terminal(folder, keys, until, **settings):
    """Runs on a pseudo-terminal of 100 x 40 cells of 8 x 16 pixels; returns all it wrote."""
    session = PtySession([program], folder, environment(**settings), size=(100, 40, 800, 640))
    session.read_until(b"Press any key", 60)  # Keys typed before the terminal is in raw mode would be dropped.
    session.type(keys)
    session.read_until(until, 60)
    # A key typed while the grid is drawn cuts a cell short and is used up: Q until the program ends.
    for _ in range(60):
        session.type(b"q")
        if session.read_until(farewell, 1):
            break
    session.read_until(None, 60)  # To the end, so that the program is never held up writing.
    if not session.finish():
        failures.append("on a terminal: the program did not end")
    return session.output


with tempfile.TemporaryDirectory() as folder:
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        ready, _, _ = select.select([xvfb.stdout], [], [], 10)
        number = int(os.read(xvfb.stdout.fileno(), 64).decode().strip()) if ready else None
        if number is None:
            sys.exit("Xvfb did not start")
        desktop = ":%d" % number
        absent = ":%d" % (number + 1000)

        status, out, err = piped(folder, DISPLAY=absent)
        if module in err:
            failures.append("no X server: the window module was loaded")
        if status != 1 or farewell not in out:
            failures.append("no X server: the run did not end with Q (status %d)" % status)

        listener, path = not_an_x_server(number + 2000)
        try:
            status, out, err = piped(folder, DISPLAY=":%d" % (number + 2000))
        finally:
            listener.close()
            os.unlink(path)
        if b"zorvane: the window could not be opened: " not in err:
            failures.append("a socket that is no X server: nothing said on standard error: %r" % err[-300:])
        if status != 1 or farewell not in out:
            failures.append("a socket that is no X server: the run did not go on (status %d)" % status)

        status, out, err = piped(folder, DISPLAY=desktop)
        if module not in err:
            failures.append("with Xvfb: the window module was not loaded")
        if status != 1 or farewell not in out:
            failures.append("with Xvfb: the run did not end with Q (status %d)" % status)

        shown = on_a_terminal(folder, b" gp", b"\x1bP9;1q", DISPLAY=desktop, ZORVANE_DISPLAY="terminal",
                              ZORVANE_TERMINAL_GRAPHICS="sixel")
        if module in shown:
            failures.append("ZORVANE_DISPLAY=terminal: the window module was loaded")
        if b"\x1b[?1049h" not in shown or b"\x1bP9;1q" not in shown:
            failures.append("ZORVANE_DISPLAY=terminal: no sixel picture on the terminal's alternate screen")

        status, out, err = piped(folder, DISPLAY=absent, ZORVANE_DISPLAY="window")
        if b"ZORVANE_DISPLAY asks for the window, but no window could be opened" not in err:
            failures.append("ZORVANE_DISPLAY=window with no X server: nothing said on standard error: %r" % err[-300:])
        if status != 1 or farewell not in out:
            failures.append("ZORVANE_DISPLAY=window with no X server: the run did not go on (status %d)" % status)
    finally:
        xvfb.kill()
        xvfb.wait()

for failure in failures:
    print("FAIL:", failure)
if not failures:
    print("display choice: passed")
sys.exit(1 if failures else 0)
