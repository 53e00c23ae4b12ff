#include "platform/posix/standard_streams.h"

#include <unistd.h>

#include "platform/posix/write_all.h"

void writeStandardOutput(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }
void writeStandardError(std::string_view bytes) { writeAll(STDERR_FILENO, bytes); }
bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
