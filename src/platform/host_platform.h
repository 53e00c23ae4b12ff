#pragma once

#include <memory>

#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/monotonic_clock.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/stdout_console.h"

// The real machine's services. The display is chosen at start: the terminal when standard output
// is one, else none. Keys come from the terminal in raw mode, or byte by byte from a pipe or file.
class HostPlatform {
public:
    HostPlatform();
    ~HostPlatform();

    Platform services();

private:
    StdoutConsole console;
    MonotonicClock clock;
    PosixFileSystem files;
    EmulatedAdapter adapter;
    std::unique_ptr<Display> display;
    std::unique_ptr<Keyboard> deviceKeys;
    std::unique_ptr<Keyboard> keys;
};
