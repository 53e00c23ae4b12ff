#include "platform/posix/standard_output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}

void StandardOutputFile::write(std::string_view bytes) {
    buffer.append(bytes);
    if (buffer.size() >= kBufferBytes) flush();
}

void StandardOutputFile::flush() {
    std::string_view rest = buffer;
    while (!rest.empty() && failure.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = std::strerror(errno);
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    buffer.clear();
}

bool StandardOutputFile::finish() {
    flush();
    return failure.empty();
}
