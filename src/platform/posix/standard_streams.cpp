#include "platform/posix/standard_streams.h"

#include <unistd.h>

#include <cerrno>

namespace {
void writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}
}  // namespace

void writeStandardOutput(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }
void writeStandardError(std::string_view bytes) { writeAll(STDERR_FILENO, bytes); }
bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
