#pragma once

#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/key_source.h"
#include "platform/monotonic_clock.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/session_output.h"
#include "platform/posix/stdout_console.h"
#include "platform/posix/terminal_session.h"
#include "platform/status_line.h"
#include "platform/terminal/terminal_display.h"
#include "platform/text_screen.h"

// The real machine's services. The display is chosen at start (host_plan.h): a window when the
// window display is built in, a desktop answers and a real display opens, else the terminal when
// standard output is one, else none; ZORVANE_DISPLAY=window or terminal asks for one of them.
// Keys come from the window and the terminal, or from the terminal in raw mode, or byte by byte
// from a pipe or file. It owns the terminal session, started before anything else and restored
// after everything else is gone.
class HostPlatform {
public:
    HostPlatform();
    ~HostPlatform();

    Platform services();

private:
    std::unique_ptr<Display> terminalDisplay(std::string& typedAhead);

    TerminalSession session;
    StdoutConsole standardOutput;
    TextScreen textScreen;
    std::unique_ptr<Console> windowConsole;  // Standard output and the window's text screen.
    Console* console = &standardOutput;
    MonotonicClock clock;
    PosixFileSystem files;
    EmulatedAdapter adapter;
    SessionOutput terminalOutput;
    std::unique_ptr<Display> display;
    TerminalDisplay* terminalShown = nullptr;  // The display, when it is the terminal's.
    std::unique_ptr<KeySource> stdinKeys;
    std::unique_ptr<KeySource> windowKeys;
    std::unique_ptr<KeySource> mergedKeys;  // The window's keys and the terminal's.
    std::unique_ptr<Keyboard> keys;
    KeptStatusLine statusLine;  // What the workspace reports, drawn by the display.
};
