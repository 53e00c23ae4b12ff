#include "platform/posix/terminal_probe.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/terminal_session.h"

std::string askTerminal(std::string_view questions, int timeoutMs, Clock& clock,
                        const std::function<bool(std::string_view bytes)>& answered) {
    const std::int64_t deadline = clock.milliseconds() + timeoutMs;
    terminal::writeOut(questions);
    std::string bytes;
    while (bytes.size() < kMaxAnswerBytes && !answered(bytes)) {
        const std::int64_t left = deadline - clock.milliseconds();
        if (left <= 0) break;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[256];
        const ssize_t n = ::read(STDIN_FILENO, chunk, std::min(sizeof chunk, kMaxAnswerBytes - bytes.size()));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}
