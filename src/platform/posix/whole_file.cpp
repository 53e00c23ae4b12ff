#include "platform/posix/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

WholeFile readWholeFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return {false, {}, std::strerror(errno)};
    WholeFile file{true, {}, {}};
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(descriptor, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file = {false, {}, std::strerror(errno)};
            break;
        }
        if (n == 0) break;
        file.content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(descriptor);
    return file;
}
