#include "platform/terminal/terminal_output.h"

TerminalOutput::~TerminalOutput() = default;
