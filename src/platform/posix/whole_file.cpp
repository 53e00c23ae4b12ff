#include "platform/posix/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

WholeFile readAll(int descriptor, std::size_t maxBytes) {
    WholeFile file{true, {}, {}};
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(descriptor, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {false, {}, std::strerror(errno)};
        if (n == 0) return file;
        if (static_cast<std::size_t>(n) > maxBytes - file.content.size()) {
            return {false, {}, "longer than " + std::to_string(maxBytes) + " bytes, the most that is read"};
        }
        file.content.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

WholeFile readWholeFile(const std::string& path, std::size_t maxBytes) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return {false, {}, std::strerror(errno)};
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    return readAll(descriptor, maxBytes);
}

WholeFile readStandardInput(std::size_t maxBytes) { return readAll(STDIN_FILENO, maxBytes); }
