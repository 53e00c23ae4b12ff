#include "platform/posix/standard_output_file.h"

#include <unistd.h>

#include <cstring>

#include "platform/posix/write_all.h"

namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}

void StandardOutputFile::write(std::string_view bytes) {
    buffer.append(bytes);
    if (buffer.size() >= kBufferBytes) flush();
}

void StandardOutputFile::flush() {
    if (failure.empty()) {
        if (const int error = writeAll(STDOUT_FILENO, buffer); error != 0) failure = std::strerror(error);
    }
    buffer.clear();
}

bool StandardOutputFile::finish() {
    flush();
    return failure.empty();
}
