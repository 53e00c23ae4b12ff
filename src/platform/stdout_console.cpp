#include "platform/stdout_console.h"

#include "platform/terminal.h"

void StdoutConsole::flush() {
    terminal::writeOut(buffered);
    buffered.clear();
}
