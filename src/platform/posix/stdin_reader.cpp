#include "platform/posix/stdin_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

// With no interval every test polls and the clock is never read.
bool StdinReader::fill(int timeoutMs) {
    if (ended) return true;
    const bool throttled = pollInterval > 0;
    if (throttled && timeoutMs == 0 && quiet && clock.milliseconds() - quietSince < pollInterval) return false;
    const bool came = poll(timeoutMs);
    quiet = !came;
    if (throttled && quiet) quietSince = clock.milliseconds();
    return came;
}

bool StdinReader::poll(int timeoutMs) {
    pollfd input{descriptor, POLLIN, 0};
    const int ready = ::poll(&input, 1, timeoutMs);
    if (ready <= 0) return false;  // Timeout, or a signal such as a resize.
    std::uint8_t chunk[4096];
    const ssize_t n = ::read(descriptor, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    if (n <= 0) {
        ended = true;
        return true;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
    return true;
}
