#pragma once

#include <string_view>

// Standard output and standard error for a command-line tool: every byte written, retrying after
// interruptions, unbuffered, so that a progress line and an error line never interleave.
void writeStandardOutput(std::string_view bytes);
void writeStandardError(std::string_view bytes);
bool standardErrorIsTerminal();
