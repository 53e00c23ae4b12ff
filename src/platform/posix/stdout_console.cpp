#include "platform/posix/stdout_console.h"

#include "platform/posix/terminal_session.h"

void StdoutConsole::flush() {
    terminal::writeOut(buffered);
    buffered.clear();
}
